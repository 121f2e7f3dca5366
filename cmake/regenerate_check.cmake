# Runs TOOL to write fresh copies of the COMMITTED files into OUT_DIR (the
# tool takes the output paths in the order of COMMITTED) and fails unless every
# fresh copy equals its committed file byte for byte.
#   cmake -DTOOL=... -DOUT_DIR=... -DCOMMITTED=a;b -P regenerate_check.cmake

file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")
set(fresh)
foreach(committed IN LISTS COMMITTED)
  get_filename_component(name "${committed}" NAME)
  list(APPEND fresh "${OUT_DIR}/${name}")
endforeach()

execute_process(COMMAND "${TOOL}" ${fresh} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed: ${rc}")
endif()

set(stale)
foreach(committed IN LISTS COMMITTED)
  get_filename_component(name "${committed}" NAME)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${committed}" "${OUT_DIR}/${name}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale "${name}")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "regenerated files differ from the committed ones: ${stale} "
                      "(fresh copies in ${OUT_DIR}; rebuild the target that writes them)")
endif()
message(STATUS "regenerated files match the committed ones")
