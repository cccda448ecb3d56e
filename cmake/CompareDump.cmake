# Runs patdump on INPUT and compares its output with the file EXPECTED.
execute_process(COMMAND ${PATDUMP} ${INPUT} OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "patdump failed on ${INPUT}: ${status}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "dump of ${INPUT} differs from ${EXPECTED}:\n${actual}")
endif()
