tolvarenne_test(message_dialog_tests LABELS messages WIDGETS SOURCES
  ${TEST_DIR}/message_dialog_test.cpp)
