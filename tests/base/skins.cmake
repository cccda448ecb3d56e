tolvarenne_test(folder_lookup_tests LABELS skins SOURCES
  ${TEST_DIR}/folder_lookup_test.cpp)
