tolvarenne_test(picture_box_tests LABELS skins WIDGETS SOURCES
  ${TEST_DIR}/picture_layers_test.cpp
  ${TEST_DIR}/help_and_sound_test.cpp)

# The desktop's launcher and wallpaper portal, with stand-in launchers and no
# session bus.
tolvarenne_test(desktop_services_tests LABELS periphery WIDGETS SOURCES
  ${TEST_DIR}/desktop_opener_test.cpp
  ${TEST_DIR}/wallpaper_portal_test.cpp)

# The programs started through Qt get SIGXFSZ's default back, which the
# program itself ignores.
tolvarenne_test(child_file_size_signal_tests LABELS user-data periphery WIDGETS SOURCES
  ${TEST_DIR}/child_file_size_signal_test.cpp)
