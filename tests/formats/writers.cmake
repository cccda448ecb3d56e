# Every writer of the export table with nothing to stitch: a file our reader
# reads back, or a failure and no file.
tolvarenne_test(writers_empty_design_tests LABELS formats user-data SOURCES
  ${TEST_DIR}/writers_empty_design_test.cpp
  ${TEST_DIR}/pixelhobby/pixelhobby_test_files.cpp)

# Every file a writer of the export table writes is its output or a file its
# row names, so the existing-file policy sees each.
tolvarenne_test(writers_companions_tests LABELS formats user-data SOURCES
  ${TEST_DIR}/writers_companions_test.cpp
  ${TEST_DIR}/pixelhobby/pixelhobby_test_files.cpp)
