# Renders the pictures afresh into OUT and compares them byte for byte with the
# committed ones in ASSETS. Run as: cmake -DTOOL=... -DASSETS=... -DOUT=... -P this
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} --assets ${ASSETS} --out ${OUT} RESULT_VARIABLE rendered)
if(NOT rendered EQUAL 0)
  message(FATAL_ERROR "the picture generator failed")
endif()

file(GLOB fresh RELATIVE ${OUT} ${OUT}/pictures/*.bmp)
file(GLOB committed RELATIVE ${ASSETS} ${ASSETS}/pictures/*.bmp)
list(SORT fresh)
list(SORT committed)
if(NOT fresh STREQUAL committed)
  message(FATAL_ERROR "picture files differ:\n  rendered: ${fresh}\n  committed: ${committed}")
endif()

set(stale "")
foreach(file IN LISTS fresh ITEMS icon.ico)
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
message(STATUS "all ${count} pictures and the icon match their drawings")
