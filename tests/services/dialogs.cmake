tolvarenne_test(dialog_rules_tests LABELS dialogs SOURCES
  ${TEST_DIR}/dialog_rules_test.cpp)
