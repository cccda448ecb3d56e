tolvarenne_test(helpers_tests LABELS helpers SOURCES
  ${TEST_DIR}/binary_fields_test.cpp
  ${TEST_DIR}/text_fields_test.cpp
  ${TEST_DIR}/path_helpers_test.cpp
  ${TEST_DIR}/file_helpers_test.cpp
  ${TEST_DIR}/file_bytes_test.cpp
  ${TEST_DIR}/bit_and_day_test.cpp)

# The program's temporary files and the sweep of stale ones beside the
# user's files.
tolvarenne_test(temporary_sweep_tests LABELS user-data helpers SOURCES
  ${TEST_DIR}/temporary_sweep_test.cpp)

# A set of files replaced together is whole after a crash: the start
# finishes or undoes the commit its journal holds.
tolvarenne_test(replacement_journal_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/replacement_journal_test.cpp)
# The program killed or stopped at any step of a write, other instances
# meanwhile, and what a set costs in syncs.
tolvarenne_test(replacement_crash_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/replacement_crash_test.cpp)
# The journal's records, read by a start from bytes that may be damaged.
tolvarenne_test(journal_records_tests LABELS crash-safe helpers SOURCES
  ${TEST_DIR}/journal_records_test.cpp)
tolvarenne_fuzz_test(journal_records_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/journal_records)

# A write past the file size limit fails and is told; the programs started
# get SIGXFSZ's default back.
tolvarenne_test(file_size_signal_tests LABELS user-data helpers SOURCES
  ${TEST_DIR}/file_size_signal_test.cpp)

# A file moved into a folder the user keeps, copied whole before it takes a
# free name there: a copy cut off halfway leaves no file the user sees.
tolvarenne_test(file_move_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/file_move_test.cpp)
