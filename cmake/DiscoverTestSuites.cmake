# Run after a test executable is linked: lists its GoogleTest suites and writes one
# CTest entry per suite, so that each suite pays the process start-up once.
# Inputs: TEST_EXECUTABLE, TEST_PREFIX, CTEST_FILE, TEST_TIMEOUT, and LONG_SUITES: the suites,
# separated by |, that take minutes; CTest starts them first, so that they do not run alone at
# the end of a clean run that has no timings yet, and gives them twice the time (on two loaded
# processors the longest takes two thirds of TEST_TIMEOUT).
cmake_policy(SET CMP0057 NEW)
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
string(REPLACE "|" ";" long_suites "${LONG_SUITES}")
set(content "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end in a dot (parameterised suites
  # carry a comment after it); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([=[${TEST_PREFIX}${suite}]=] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([=[${TEST_PREFIX}${suite}]=] PROPERTIES TIMEOUT ${TEST_TIMEOUT})\n")
    if("${TEST_PREFIX}${suite}" IN_LIST long_suites)
      math(EXPR long_timeout "2 * ${TEST_TIMEOUT}")
      string(APPEND content
        "set_tests_properties([=[${TEST_PREFIX}${suite}]=] PROPERTIES COST 1000 TIMEOUT ${long_timeout})\n")
    endif()
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
