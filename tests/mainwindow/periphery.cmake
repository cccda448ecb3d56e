# The file list's popup menu, the external programs, the wallpaper and the
# full-screen view.
tolvarenne_test(periphery_tests LABELS periphery answers SOURCES
  ${TEST_DIR}/external_programs_test.cpp
  ${TEST_DIR}/file_list_popup_test.cpp
  ${TEST_DIR}/full_screen_view_test.cpp)

# The wallpaper composed on QImage pictures.
tolvarenne_test(wallpaper_qt_tests LABELS periphery QT SOURCES
  ${TEST_DIR}/wallpaper_qt_test.cpp)
tolvarenne_fuzz_test(external_programs_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/external_programs)

# The full-screen form under Qt offscreen.
tolvarenne_test(full_screen_form_tests LABELS periphery WIDGETS SOURCES
  ${TEST_DIR}/full_screen_form_test.cpp)

# The popup menu of the main window, and a real start of a program.
tolvarenne_test(main_form_popup_tests LABELS periphery WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/main_form_popup_test.cpp)
