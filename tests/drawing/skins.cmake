tolvarenne_test(skin_drawing_tests LABELS skins SOURCES
  ${TEST_DIR}/window_texture_test.cpp
  ${TEST_DIR}/control_drawing_test.cpp)

tolvarenne_fuzz_test(texture_companion_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/texture_companion)
