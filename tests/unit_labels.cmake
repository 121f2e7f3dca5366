# Read by ctest once the unit tests are listed (kelda_tests_TESTS, which
# GoogleTest's discovery sets): labels them `unit` and `check`.
if(kelda_tests_TESTS)
  set_tests_properties(${kelda_tests_TESTS} PROPERTIES LABELS "unit;check")
endif()
