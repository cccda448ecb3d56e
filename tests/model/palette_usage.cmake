tolvarenne_test(palette_usage_tests LABELS kreuz-digistitch SOURCES
  ${TEST_DIR}/palette_usage_test.cpp)
