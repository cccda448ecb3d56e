# Renaming a file with its companions.
tolvarenne_test(file_rename_tests LABELS periphery helpers SOURCES
  ${TEST_DIR}/file_rename_test.cpp)
