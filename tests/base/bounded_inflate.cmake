tolvarenne_test(bounded_inflate_tests LABELS kreuz-digistitch SOURCES
  ${TEST_DIR}/bounded_inflate_test.cpp)
