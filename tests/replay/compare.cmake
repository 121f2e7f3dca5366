# Runs one replay script and compares its trace with the golden file.
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(COMMAND "${REPLAY}" INPUT_FILE "${SCRIPT}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kelda-replay exited with ${rc} on ${SCRIPT}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${GOLDEN}" RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u "${GOLDEN}" "${OUT}")
  message(FATAL_ERROR "trace differs from ${GOLDEN}. A change that should not change the game leaves "
                      "every trace as it is; the game's intended oddities (docs/behaviour.md) are held here "
                      "too. After a deliberate change of the rules: cmake --build <build> --target "
                      "update-golden, then read git diff tests/replay/ line by line.")
endif()
