# The main window's start-up, close and Quit, with a fake window.
tolvarenne_test(startup_tests LABELS startup SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/startup_test.cpp
  ${TEST_DIR}/work_folders_test.cpp
  ${TEST_DIR}/quit_test.cpp)

# A set of files a killed export was replacing: the start finishes or undoes
# it and names a file changed since.
tolvarenne_test(interrupted_replacement_tests LABELS crash-safe user-data startup SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/interrupted_replacement_test.cpp)
# Root started with another account's home or folders acts there as that
# account: nothing of root's is left under it (its data folder, its work
# root), and root's journal stays root's.
tolvarenne_test(home_account_start_tests LABELS crash-safe user-data security startup SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/home_account_start_test.cpp)
# A settings file that is a pipe at the start, settings Quit cannot write:
# told once, at the end of a session on the error output.
tolvarenne_test(settings_trouble_tests LABELS crash-safe user-data startup SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/settings_trouble_test.cpp)

# The Qt window over the same temporary folders, offscreen.
tolvarenne_test(main_form_tests LABELS startup WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/main_form_test.cpp)

# The layout rules, the window-size watch and the side panels over a main
# window of plain values.
tolvarenne_test(main_layout_tests LABELS layout SOURCES
  ${TEST_DIR}/window_controls_fixture.cpp
  ${TEST_DIR}/main_layout_test.cpp
  ${TEST_DIR}/side_panels_test.cpp)

# The same under Qt offscreen: the form's panels, buttons and layout.
tolvarenne_test(main_form_panels_tests LABELS layout WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/main_form_panels_test.cpp
  ${TEST_DIR}/main_form_geometry_test.cpp)

# The window's keys offscreen: Escape on the thumbnail view, the controls
# the sheet hides, the Alt letters of each open panel.
tolvarenne_test(main_form_keys_tests LABELS answers layout user-data WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/main_form_keys_test.cpp)

# The heartbeat tick, the thumbnail sheet's rules and its cells without a
# window, over fake loads and our own files.
tolvarenne_test(thumbnail_tests LABELS thumbs SOURCES
  ${TEST_DIR}/window_controls_fixture.cpp
  ${TEST_DIR}/thumbnail_commands_test.cpp
  ${TEST_DIR}/heartbeat_test.cpp
  ${TEST_DIR}/thumbnail_sheet_test.cpp
  ${TEST_DIR}/thumbnail_cell_test.cpp)

# Freed memory handed back once the heartbeat sees the reads rest; a
# program of its own, so that its resident memory is its own.
tolvarenne_test(memory_rest_tests LABELS thumbs SOURCES
  ${TEST_DIR}/memory_rest_test.cpp)

# The thumbnail view of the main window under Qt offscreen.
tolvarenne_test(thumbnail_form_tests LABELS thumbs WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/thumbnail_form_test.cpp)

# The file browser and the versions column on the Qt window, offscreen,
# over temporary folders.
tolvarenne_test(file_browser_tests LABELS browser WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/file_browser_test.cpp)

# Quick browsing: keys, a resize and the heartbeat waiting while a file is
# loaded and drawn come after it; the row, the file shown and its commands
# agree however fast the keys come.
tolvarenne_test(quick_browsing_tests LABELS answers browser WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${CMAKE_SOURCE_DIR}/tests/formats/embroidery/stitch_file_builders.cpp
  ${TEST_DIR}/quick_browsing_test.cpp)

# A FUSE disk whose driver stops while the window shows another folder,
# with the drive list closed or open: the window answers, the list and
# message 5 say the disk does not answer, Quit saves the settings.
tolvarenne_test(stopped_disk_tests LABELS disks WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/stopped_disk_test.cpp)

# The small commands on the form under Qt offscreen.
tolvarenne_test(main_form_command_tests LABELS commands WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/main_form_commands_test.cpp)

# The same program on a real X server: the panels' grabs are kept in the
# build folder (screenshots/commands) to be looked at.
if(TOLVARENNE_XVFB)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots/commands)
  add_test(NAME main_form_command_screenshots
    COMMAND ${TOLVARENNE_ON_X_SERVER} 1280x1024 env
      TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots/commands
      $<TARGET_FILE:main_form_command_tests>)
  set_tests_properties(main_form_command_screenshots PROPERTIES LABELS screenshot)
endif()

# Every input while a run holds the window, on the Qt window offscreen,
# with the real archive tool; an export's and a search's own panel given
# choices while they run.
tolvarenne_test(run_hold_form_tests LABELS answers startup WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/run_choices_form_test.cpp
  ${TEST_DIR}/run_hold_form_test.cpp)

# The end of a run gives each control back as the window set it meanwhile.
tolvarenne_test(run_release_form_tests LABELS answers WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/run_release_form_test.cpp)

# What the user keeps across Quit and a new start, and Quit while a run goes
# on, on the Qt window over temporary folders.
tolvarenne_test(user_data_window_tests LABELS user-data startup WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/settings_restart_test.cpp
  ${TEST_DIR}/remembered_password_test.cpp
  ${TEST_DIR}/quit_during_runs_test.cpp)
