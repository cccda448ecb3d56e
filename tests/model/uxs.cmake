tolvarenne_test(uxs_tests LABELS uxs SOURCES
  ${TEST_DIR}/pattern_file_test.cpp
  ${TEST_DIR}/uxs_test.cpp
  ${TEST_DIR}/uxs_test_support.cpp
  ${TEST_DIR}/../services/status_line_test.cpp)
