tolvarenne_test(dialog_form_tests LABELS dialogs WIDGETS SOURCES
  ${TEST_DIR}/dialogs_test.cpp)
