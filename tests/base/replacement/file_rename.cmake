# Renaming a file with its companions.
tolvarenne_test(file_rename_tests LABELS periphery helpers SOURCES
  ${TEST_DIR}/file_rename_test.cpp)
# A rename by a link or a copy held at each step while another program
# saves at the old name: that file stays, and the rename says where.
tolvarenne_test(rename_saved_meanwhile_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/rename_saved_meanwhile_test.cpp)
