tolvarenne_test(unique_file_tests LABELS spf-smm-txt SOURCES
  ${TEST_DIR}/unique_file_test.cpp)
