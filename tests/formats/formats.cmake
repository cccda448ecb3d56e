tolvarenne_test(reader_table_tests LABELS catalog SOURCES
  ${TEST_DIR}/reader_table_test.cpp)

# The folders of the core include one way only (docs/architecture.md).
add_test(NAME layout.include_direction
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludeDirection.cmake)
set_tests_properties(layout.include_direction PROPERTIES LABELS catalog)

# Every writer of the export table, read back by our readers.
tolvarenne_test(writers_round_trip_tests LABELS formats SOURCES
  ${TEST_DIR}/writers_round_trip_test.cpp
  ${TEST_DIR}/pixelhobby/pixelhobby_test_files.cpp)
