tolvarenne_test(picture_box_tests LABELS skins WIDGETS SOURCES
  ${TEST_DIR}/picture_layers_test.cpp
  ${TEST_DIR}/help_and_sound_test.cpp)
