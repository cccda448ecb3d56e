tolvarenne_test(message_dialog_tests LABELS messages user-data WIDGETS SOURCES
  ${TEST_DIR}/message_dialog_test.cpp)

# Every question's keys: No until the user moves to Yes.
tolvarenne_test(question_keys_tests LABELS answers messages WIDGETS SOURCES
  ${TEST_DIR}/question_keys_test.cpp)
