# Rewrites every golden trace from its script.
file(GLOB scripts "${DIR}/*.script")
foreach(script ${scripts})
  string(REGEX REPLACE "\\.script$" ".trace" golden "${script}")
  execute_process(COMMAND "${REPLAY}" INPUT_FILE "${script}" OUTPUT_FILE "${golden}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kelda-replay exited with ${rc} on ${script}")
  endif()
endforeach()
