tolvarenne_test(settings_tests LABELS settings SOURCES
  ${TEST_DIR}/settings_test_support.cpp
  ${TEST_DIR}/settings_defaults_test.cpp
  ${TEST_DIR}/settings_round_trip_test.cpp
  ${TEST_DIR}/settings_reading_test.cpp
  ${TEST_DIR}/password_protection_test.cpp)

# Names in any script through the settings file, older files still read.
tolvarenne_test(settings_encoding_tests LABELS user-data settings SOURCES
  ${TEST_DIR}/settings_test_support.cpp
  ${TEST_DIR}/settings_text_encoding_test.cpp)

# The remembered password's key file: never replaced, never lost.
tolvarenne_test(password_key_tests LABELS user-data settings SOURCES
  ${TEST_DIR}/settings_test_support.cpp
  ${TEST_DIR}/password_key_test.cpp)

tolvarenne_fuzz_test(settings_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/settings)

# The export folder made usable before an export writes to it.
tolvarenne_test(export_folder_tests LABELS settings SOURCES
  ${TEST_DIR}/export_folder_test.cpp)

# An export folder setting that names no folder counts as gone.
tolvarenne_test(export_folder_setting_tests LABELS user-data settings SOURCES
  ${TEST_DIR}/export_folder_setting_test.cpp)

# A settings file that is a link stays one; one that is no plain file of the
# user's is neither read nor replaced; a write that fails says why.
tolvarenne_test(settings_file_kind_tests LABELS crash-safe user-data settings SOURCES
  ${TEST_DIR}/settings_test_support.cpp
  ${TEST_DIR}/settings_file_kind_test.cpp)

# The data folder's files are its owner's: root's plain file there is
# replaced at the user's Quit, another user's is not, and root never writes
# through the user's link to a file of root's.
tolvarenne_test(data_file_owner_tests LABELS crash-safe user-data settings SOURCES
  ${TEST_DIR}/settings_test_support.cpp
  ${TEST_DIR}/data_file_owners_test.cpp)
