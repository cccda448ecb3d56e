tolvarenne_test(floss_palette_tests LABELS pixelhobby-pmaker SOURCES
  ${TEST_DIR}/floss_palette_file_test.cpp)
