tolvarenne_test(favourites_dialog_tests LABELS favourites WIDGETS SOURCES
  ${TEST_DIR}/favorite_folders_dialog_test.cpp)
