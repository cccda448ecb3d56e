# The file a document is spooled into: what the system said of a failed
# write is kept for the user's message.
tolvarenne_test(spool_file_device_tests LABELS print-target user-data WIDGETS SOURCES
  ${TEST_DIR}/spool_file_device_test.cpp)
