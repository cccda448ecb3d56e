# The palette information panel and the floss palette editor over fake
# views and a fake window, with palette files in a temporary floss folder.
tolvarenne_test(palette_panel_tests LABELS palette-panel SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/palette_fakes.cpp
  ${TEST_DIR}/palette_panel_test.cpp
  ${TEST_DIR}/palette_editor_test.cpp)

# The same panels in the real main window under Qt offscreen.
tolvarenne_test(palette_panel_form_tests LABELS palette-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/palette_panel_form_test.cpp)

# What users see: the same program on a virtual X display, saving its grabs
# in screenshots/palette of the build folder.
add_test(NAME screenshot.palette_panel
  COMMAND ${TOLVARENNE_ON_X_SERVER} 1280x1024 env
    TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots/palette $<TARGET_FILE:palette_panel_form_tests>)
set_tests_properties(screenshot.palette_panel PROPERTIES LABELS screenshot TIMEOUT 300)
