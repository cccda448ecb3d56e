tolvarenne_test(busy_cursor_tests LABELS colour SOURCES
  ${TEST_DIR}/busy_cursor_test.cpp)
