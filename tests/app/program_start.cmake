# The built program started in a folder whose name is not UTF-8: the file
# its command line names, absolute or relative, is the one it opens.
tolvarenne_test(program_start_tests LABELS startup SOURCES
  ${TEST_DIR}/program_start_test.cpp)
