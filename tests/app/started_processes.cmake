# The test kit's processes (another instance, a program run, the X server
# of a walk and its command) end with the test that started them.
tolvarenne_test(started_processes_tests LABELS window-walk SOURCES
  ${TEST_DIR}/started_processes_test.cpp)
