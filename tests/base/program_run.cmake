# Running a helper program with its output read from a pipe.
tolvarenne_test(program_run_tests LABELS archives SOURCES
  ${TEST_DIR}/program_run_test.cpp)
