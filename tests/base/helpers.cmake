tolvarenne_test(helpers_tests LABELS helpers SOURCES
  ${TEST_DIR}/binary_fields_test.cpp
  ${TEST_DIR}/text_fields_test.cpp
  ${TEST_DIR}/path_helpers_test.cpp
  ${TEST_DIR}/file_helpers_test.cpp
  ${TEST_DIR}/file_bytes_test.cpp
  ${TEST_DIR}/bit_and_day_test.cpp)

# A write past the file size limit fails and is told; the programs started
# get SIGXFSZ's default back.
tolvarenne_test(file_size_signal_tests LABELS user-data helpers SOURCES
  ${TEST_DIR}/file_size_signal_test.cpp)

# Root in another account's folders judges whose a place is by the folders
# on the way to it, and makes there only as that account.
tolvarenne_test(account_folder_tests LABELS user-data security SOURCES
  ${TEST_DIR}/home_account_test.cpp)
