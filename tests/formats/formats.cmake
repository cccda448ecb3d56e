tolvarenne_test(reader_table_tests LABELS catalog SOURCES
  ${TEST_DIR}/reader_table_test.cpp)

# The folders of the core include one way only (docs/architecture.md).
add_test(NAME layout.include_direction
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludeDirection.cmake)
set_tests_properties(layout.include_direction PROPERTIES LABELS catalog)
