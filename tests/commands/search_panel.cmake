# The search panel and its commands over a fake panel, browsing page and
# window, with a scripted search and temporary trees.
tolvarenne_test(search_panel_tests LABELS search-panel SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/search_panel_fakes.cpp
  ${TEST_DIR}/search_panel_test.cpp
  ${TEST_DIR}/search_commands_test.cpp)

# The same panel in the real main window under Qt offscreen, and its result
# list filling in batches.
tolvarenne_test(search_panel_form_tests LABELS search-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/search_panel_form_test.cpp)

# Another order or grouping of the found files while a stitch-out holds the
# real window: the shown design keeps its row and is not read again.
tolvarenne_test(search_refill_form_tests LABELS answers search-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/search_refill_form_test.cpp)

# What users see: the same program on a virtual X display, saving its grabs
# in screenshots/ of the build folder.
add_test(NAME screenshot.search_panel
  COMMAND ${TOLVARENNE_ON_X_SERVER} 1280x1024 env TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots
    $<TARGET_FILE:search_panel_form_tests>)
set_tests_properties(screenshot.search_panel PROPERTIES LABELS screenshot TIMEOUT 300)

# A run starts from what its panel shows: a text typed into a box of the
# export or the search panel and not yet left counts, however the run is
# started, on the real main window offscreen.
tolvarenne_test(typed_start_form_tests LABELS answers export-panel search-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/typed_start_form_test.cpp)

# A stopped search says only that it was stopped, however Stop search is
# pressed, before and after its first hit, on the real main window offscreen.
tolvarenne_test(search_stop_form_tests LABELS answers search-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/search_stop_form_test.cpp)
