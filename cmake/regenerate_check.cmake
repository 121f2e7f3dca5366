# Runs an asset maker to write fresh copies of committed files into OUT, then
# fails unless the fresh files and the committed ones under ASSETS are the
# same files (by the patterns in FILES, relative to each folder) and every
# fresh copy equals its committed file byte for byte.
#   cmake -DCOMMAND=tool;args -DOUT=... -DASSETS=... -DFILES=a;b/*.png
#         -DTARGET=name -P cmake/regenerate_check.cmake
# In COMMAND, @OUT@ stands for the fresh folder. TARGET names the build target
# that rewrites the committed files, for the message when they are stale.
cmake_minimum_required(VERSION 3.25)  # so that "@OUT@" is text, not a variable
foreach(var COMMAND OUT ASSETS FILES TARGET)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "regenerate_check: give -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
string(REPLACE "@OUT@" "${OUT}" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${command} failed: ${rc}")
endif()

set(fresh "")
set(committed "")
foreach(pattern IN LISTS FILES)
  file(GLOB made RELATIVE "${OUT}" "${OUT}/${pattern}")
  file(GLOB kept RELATIVE "${ASSETS}" "${ASSETS}/${pattern}")
  list(APPEND fresh ${made})
  list(APPEND committed ${kept})
endforeach()
list(SORT fresh)
list(SORT committed)
if(NOT fresh STREQUAL committed)
  message(FATAL_ERROR "the files made are not the files committed:\n  made: ${fresh}\n  committed: ${committed}")
endif()
if(NOT fresh)
  message(FATAL_ERROR "nothing was made: ${FILES}")
endif()

set(stale "")
# Compared here by their digests: a process for each of some 150 files
# would take most of the check's time.
foreach(name IN LISTS fresh)
  file(SHA256 "${OUT}/${name}" made)
  file(SHA256 "${ASSETS}/${name}" kept)
  if(NOT made STREQUAL kept)
    list(APPEND stale "${name}")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "committed files differ from what their makers give: ${stale} "
                      "(fresh copies in ${OUT}; build the '${TARGET}' target to rewrite them)")
endif()
list(LENGTH fresh count)
message(STATUS "all ${count} files match what their makers give")
