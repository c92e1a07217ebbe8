# Runs the layering check on the fixture tree: it must fail and report exactly
# the wrong includes and the unknown folder listed in expected.txt.
execute_process(COMMAND ${PYTHON} ${CHECK} ${FIXTURE}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(READ ${EXPECTED} expected)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${output}${errors}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the check reported\n${output}${errors}\ninstead of\n${expected}")
endif()
