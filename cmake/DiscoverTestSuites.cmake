# Run after a test executable is linked: lists its GoogleTest suites and writes one
# CTest entry per suite, so that each suite pays the process start-up once.
# Inputs: TEST_EXECUTABLE, TEST_PREFIX, CTEST_FILE, TEST_TIMEOUT, and LONG_SUITES: the suites,
# separated by |, that take minutes. A long suite gets one CTest entry per test, which CTest
# starts first, so that they do not run alone at the end of a clean run that has no timings
# yet. A table of programs instantiated as `Shards` (INSTANTIATE_TEST_SUITE_P(Shards, Suite,
# ::testing::Range(0, n))) is long by its name: each shard of its rows is a CTest entry of its
# own, named <prefix><Suite>.<Test>/<shard>, so that CTest runs the shards side by side.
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
set(suite "")
set(split FALSE)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end in a dot (parameterised suites
  # carry a comment after it); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^Shards/(.*)$")
      set(name "${CMAKE_MATCH_1}")
      set(split TRUE)
    else()
      set(name "${suite}")
      set(split FALSE)
      if("${TEST_PREFIX}${suite}" IN_LIST long_suites)
        set(split TRUE)
      endif()
    endif()
    if(NOT split)
      string(APPEND content
        "add_test([=[${TEST_PREFIX}${name}]=] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([=[${TEST_PREFIX}${name}]=] PROPERTIES TIMEOUT ${TEST_TIMEOUT})\n")
    endif()
  elseif(split AND line MATCHES "^  ([^ ]+)")
    set(test "${CMAKE_MATCH_1}")
    set(entry "${TEST_PREFIX}${name}.${test}")
    string(APPEND content
      "add_test([=[${entry}]=] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.${test}]==])\n"
      "set_tests_properties([=[${entry}]=] PROPERTIES COST 1000 TIMEOUT ${TEST_TIMEOUT})\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
