tolvarenne_test(message_tests LABELS messages user-data SOURCES
  ${TEST_DIR}/message_catalog_test.cpp
  ${TEST_DIR}/message_layout_test.cpp)

# A file the system refused: each message names the user's file and gives
# the reason, from one table or in the system's own words.
tolvarenne_test(system_reasons_tests LABELS user-data messages SOURCES
  ${TEST_DIR}/system_reasons_test.cpp)
