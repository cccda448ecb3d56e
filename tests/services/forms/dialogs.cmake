tolvarenne_test(dialog_form_tests LABELS dialogs WIDGETS SOURCES
  ${TEST_DIR}/dialogs_test.cpp)

# Escape on the favourite folders and rename dialogs.
tolvarenne_test(dialog_escape_tests LABELS answers dialogs WIDGETS SOURCES
  ${TEST_DIR}/dialog_escape_test.cpp)
