# Renders the pictures afresh into OUT and compares them byte for byte with the
# committed ones in ASSETS: the 1:1 BMPs, the sets drawn at each larger factor,
# the window's icon, the desktop icon's sizes and the web page's icons.
# Run as: cmake -DTOOL=... -DASSETS=... -DOUT=... -P this
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} --assets ${ASSETS} --out ${OUT} RESULT_VARIABLE rendered)
if(NOT rendered EQUAL 0)
  message(FATAL_ERROR "the picture generator failed")
endif()

set(patterns pictures/*.bmp pictures@*x/*.png hicolor/*.png web/*.png)
set(fresh icon.ico)
set(committed icon.ico)
foreach(pattern IN LISTS patterns)
  file(GLOB made RELATIVE ${OUT} ${OUT}/${pattern})
  file(GLOB kept RELATIVE ${ASSETS} ${ASSETS}/${pattern})
  list(APPEND fresh ${made})
  list(APPEND committed ${kept})
endforeach()
list(SORT fresh)
list(SORT committed)
if(NOT fresh STREQUAL committed)
  message(FATAL_ERROR "picture files differ:\n  rendered: ${fresh}\n  committed: ${committed}")
endif()

set(stale "")
foreach(file IN LISTS fresh)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${file} ${ASSETS}/${file}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale ${file})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "committed pictures differ from their drawings (run the 'pictures' target): ${stale}")
endif()
list(LENGTH fresh count)
message(STATUS "all ${count} picture and icon files match their drawings")
