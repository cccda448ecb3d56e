# Running a helper program with its output read from a pipe.
tolvarenne_test(program_run_tests LABELS archives SOURCES
  ${TEST_DIR}/program_run_test.cpp)

# What a started program is given: no descriptor of ours; for root working
# for an account, the account's groups alone and only the account's bus.
tolvarenne_test(account_child_tests LABELS user-data security SOURCES
  ${TEST_DIR}/account_child_test.cpp)
