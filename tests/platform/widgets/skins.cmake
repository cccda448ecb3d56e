tolvarenne_test(picture_box_tests LABELS skins WIDGETS SOURCES
  ${TEST_DIR}/picture_layers_test.cpp
  ${TEST_DIR}/help_and_sound_test.cpp)

# The desktop's launcher and wallpaper portal, with stand-in launchers and no
# session bus.
tolvarenne_test(desktop_services_tests LABELS periphery WIDGETS SOURCES
  ${TEST_DIR}/desktop_opener_test.cpp
  ${TEST_DIR}/wallpaper_portal_test.cpp)

# The programs started get SIGXFSZ's default back, which the program itself
# ignores.
tolvarenne_test(child_file_size_signal_tests LABELS user-data periphery WIDGETS SOURCES
  ${TEST_DIR}/child_file_size_signal_test.cpp)

# Root with another account's home and folders starts every program (the
# desktop's opener, external programs, the sound player, the archive tool,
# the print spooler) as that account, or not at all and says why.
tolvarenne_test(program_account_tests LABELS user-data security WIDGETS SOURCES
  ${TEST_DIR}/program_account_test.cpp)
