# Keys typed while the window is held wait and are handed over in order.
tolvarenne_test(waiting_keys_tests LABELS answers layout WIDGETS SOURCES
  ${TEST_DIR}/waiting_keys_test.cpp)
