tolvarenne_test(tables_tests LABELS tables SOURCES
  ${TEST_DIR}/floss_tables_test.cpp
  ${TEST_DIR}/floss_completion_test.cpp
  ${TEST_DIR}/../services/language_texts_test.cpp)

tolvarenne_fuzz_test(language_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/language ${CMAKE_SOURCE_DIR}/resources/Languages)
tolvarenne_fuzz_test(floss_tables_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/floss_tables)
