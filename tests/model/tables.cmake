tolvarenne_test(tables_tests LABELS tables SOURCES
  ${TEST_DIR}/floss_tables_test.cpp
  ${TEST_DIR}/floss_completion_test.cpp
  ${TEST_DIR}/../services/language_texts_test.cpp)
