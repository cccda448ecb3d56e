tolvarenne_test(message_tests LABELS messages SOURCES
  ${TEST_DIR}/message_catalog_test.cpp
  ${TEST_DIR}/message_layout_test.cpp)
