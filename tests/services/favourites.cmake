tolvarenne_test(favourites_tests LABELS favourites SOURCES
  ${TEST_DIR}/window_effects_test.cpp
  ${TEST_DIR}/favorite_folders_test.cpp)
