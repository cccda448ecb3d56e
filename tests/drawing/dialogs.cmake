tolvarenne_test(symbol_chart_tests LABELS dialogs SOURCES
  ${TEST_DIR}/symbol_chart_test.cpp)
