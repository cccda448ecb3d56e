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
# The commit, its undo and the start on a simulated disk of every kind
# (each mix of exchange, renames that never replace, links, modes, times
# kept on a rename and file numbers kept across mounts), held at every
# step while another program saves at the set's names and killed at every
# step. Thousands of runs of another instance: shared out over tests that
# ctest -j runs side by side.
tolvarenne_test(every_disk_tests LABELS crash-safe user-data helpers SHARDS 32 SOURCES
  ${TEST_DIR}/every_disk_test.cpp)
# What the start proves before it touches a stopped set's files, and what
# it tells of a set it cannot make whole or whose folder is gone.
tolvarenne_test(replacement_settlement_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/replacement_settlement_test.cpp)
# Whose a journal is and whether its instance lives: the machine by its id,
# the lock before all, another user's and another machine's left and named
# once, a stick that keeps no permissions.
tolvarenne_test(journal_life_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/journal_life_test.cpp)
# A set whose commit fails puts back only what it proves its own: what
# another program saved at its names meanwhile stays, and is named.
tolvarenne_test(failed_set_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/failed_set_test.cpp)
# Whether a file system keeps each file's owner and mode: by its type, or
# by a probe.
tolvarenne_test(file_identity_tests LABELS user-data helpers SOURCES
  ${TEST_DIR}/file_identity_test.cpp)
# The journal's records, read by a start from bytes that may be damaged.
tolvarenne_test(journal_records_tests LABELS crash-safe helpers SOURCES
  ${TEST_DIR}/journal_records_test.cpp)
tolvarenne_fuzz_test(journal_records_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/journal_records)

# A file moved into a folder the user keeps, copied whole before it takes a
# free name there: a copy cut off halfway leaves no file the user sees.
tolvarenne_test(file_move_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/file_move_test.cpp)

# A set stopped on a disk that numbers its files at each mount: a file of
# the user's taken aside gets its free name back, and what stays is named
# at every start.
tolvarenne_test(unproven_start_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/unproven_start_test.cpp)
# The start after a kill and the file rename on disks mounted through their
# FUSE drivers (exFAT, FAT, NTFS): NTFS settled as ext4 is, the others'
# user's files given their free names back and the rest named at every
# start; each disk skipped, saying why, where this machine cannot mount it.
tolvarenne_test(fuse_disk_start_tests LABELS fuse-disks crash-safe user-data SOURCES
  ${TEST_DIR}/fuse_disk_start_test.cpp)
# The copy a killed instance was making at a name the user sees: removed by
# the start only where it is a copy of ours holding a beginning of its
# source's bytes.
tolvarenne_test(journal_copy_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/journal_copy_test.cpp)
# The undo of a failed set puts an old version back only while its kept
# name still holds it.
tolvarenne_test(undo_kept_version_tests LABELS crash-safe user-data helpers SOURCES
  ${TEST_DIR}/undo_kept_version_test.cpp)
