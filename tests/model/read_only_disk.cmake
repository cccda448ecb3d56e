# An export onto a disk mounted read-only (a file system of the test's own)
# says the disk is read-only, whether a file is there to replace or not.
tolvarenne_test(read_only_disk_tests LABELS user-data messages SOURCES
  ${TEST_DIR}/read_only_disk_test.cpp)
