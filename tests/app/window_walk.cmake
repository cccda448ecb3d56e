# The window walk: the real main window driven by mouse clicks on an X
# server. Under plain ctest (offscreen) its tests skip; the label
# window-walk runs them under xvfb-run on the xcb platform and keeps a
# picture of every step in window-walk/ of the build folder (the maximised
# restart in window-walk-maximised/, the keys in window-walk-keys/, the
# answers in window-walk-answers/, the preview and the archive question in
# window-walk-preview/).
tolvarenne_test(window_walk_tests LABELS startup WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_walk_test.cpp)

# Runs that hold the window (export runs stopped while a preview is drawn,
# the browser's extraction with the real archive tool) under a window
# manager with the X server's keyboard and pointer; their pictures go to
# window-walk-runs/.
tolvarenne_test(window_walk_runs_tests LABELS startup WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_runs_test.cpp)

# The window quit while maximised and started again, under a window manager
# (openbox) that the test starts on its own X server.
tolvarenne_test(maximised_restart_tests LABELS startup WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/maximised_restart_test.cpp)

# The window's keys, the caption of a file its user may not open and Quit
# during an export, under a window manager (openbox) with the X server's
# keyboard and pointer.
tolvarenne_test(window_walk_keys_tests LABELS startup WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_keys_test.cpp)

# What the user answers is what happens: a question's keys, Escape on the
# favourites, the rename dialog and the thumbnail sheet, under a window
# manager with the X server's keys.
tolvarenne_test(window_walk_answers_tests LABELS startup WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_answers_test.cpp)

# The print preview's Escape and Alt+F4 after dialogs answered OK or Yes, and
# the archive question, under a window manager (openbox) with the X
# server's keyboard and pointer.
tolvarenne_test(window_walk_preview_tests LABELS startup answers WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_preview_test.cpp)

# On an X server of xvfb-run, as every test of the labels window-walk and
# screenshot, which take turns (tests/CMakeLists.txt).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME window_walk
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
      TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/window-walk
      $<TARGET_FILE:window_walk_tests>)
  # The longest test: under ctest -j it starts first, not alone at the end.
  set_tests_properties(window_walk PROPERTIES LABELS "window-walk;startup" TIMEOUT 180 COST 100)
  add_test(NAME window_walk_runs
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
      TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/window-walk-runs
      $<TARGET_FILE:window_walk_runs_tests>)
  set_tests_properties(window_walk_runs PROPERTIES LABELS "window-walk;answers;startup" TIMEOUT 240 COST 50)
  add_test(NAME maximised_restart
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
      TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/window-walk-maximised
      $<TARGET_FILE:maximised_restart_tests>)
  set_tests_properties(maximised_restart PROPERTIES LABELS "window-walk;startup" TIMEOUT 90 COST 20)
  add_test(NAME window_walk_keys
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
      TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/window-walk-keys
      $<TARGET_FILE:window_walk_keys_tests>)
  set_tests_properties(window_walk_keys PROPERTIES LABELS "window-walk;startup" TIMEOUT 150 COST 50)
  add_test(NAME window_walk_answers
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
      TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/window-walk-answers
      $<TARGET_FILE:window_walk_answers_tests>)
  set_tests_properties(window_walk_answers PROPERTIES LABELS "window-walk;answers;startup" TIMEOUT 150 COST 50)
  add_test(NAME window_walk_preview
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
      TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/window-walk-preview
      $<TARGET_FILE:window_walk_preview_tests>)
  set_tests_properties(window_walk_preview PROPERTIES LABELS "window-walk;startup;answers" TIMEOUT 300 COST 50)
endif()
