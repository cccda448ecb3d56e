# The window walk: the real main window driven by mouse clicks on an X
# server. Under plain ctest (offscreen) its tests skip; the label
# window-walk runs them on an X server of their own and keeps a
# picture of every step in window-walk/ of the build folder (the maximised
# restart in window-walk-maximised/, the keys in window-walk-keys/, the
# answers in window-walk-answers/, the overwrite question in
# window-walk-overwrite/, the preview and the archive question in
# window-walk-preview/, the typed texts and Stop search in
# window-walk-typed/, the export panel's keys in window-walk-panel-keys/, the
# pointer and the keys through layouts in window-walk-pointer/, a click after
# a drop-down list closed in window-walk-closed-list/).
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

# The overwrite question naming every file of the user's that its Yes
# replaces, and the report naming them replaced, under a window manager
# with the X server's keys.
tolvarenne_test(window_walk_overwrite_tests LABELS startup crash-safe user-data WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_overwrite_test.cpp)

# The print preview's Escape and Alt+F4 after dialogs answered OK or Yes, and
# the archive question, under a window manager (openbox) with the X
# server's keyboard and pointer.
tolvarenne_test(window_walk_preview_tests LABELS startup answers WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_preview_test.cpp)

# A run starts from what its panel shows: a typed name and Alt+X, a typed
# name filter and Alt+T, and Space on Stop search, under a window manager
# with the X server's keys.
tolvarenne_test(window_walk_typed_tests LABELS startup answers WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_typed_test.cpp)

# The export panel's option lists walked with quick keys through the cross
# shape dialog leave the browsing page under the panel alone, under a
# window manager with the X server's keys.
tolvarenne_test(window_walk_panel_keys_tests LABELS startup answers WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_panel_keys_test.cpp)

# A click where the pointer rests after a layout or an activation, or made
# during a layout, a double-click on a favourite folder or a thumbnail the
# program gets to late, a click on a window destroyed before the program got
# to it, keys typed during a layout or an archive's listing,
# and the wheel over closed lists, under a window manager with the X
# server's pointer and keys.
tolvarenne_test(window_walk_pointer_tests LABELS startup answers WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_pointer_test.cpp)

# A click on a button right after a drop-down list was closed by Escape or
# Return, before the program got to the key, under a window manager with
# the X server's pointer and keys.
tolvarenne_test(window_walk_closed_list_tests LABELS startup answers WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_closed_list_test.cpp)

# A button's Alt letter acts as its key comes, and the keys typed right
# after it act in what it opened, under a window manager with the X
# server's keys.
tolvarenne_test(window_walk_hot_keys_tests LABELS startup answers WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_manager.cpp
  ${TEST_DIR}/window_walk_hot_keys_test.cpp)

# Each on an X server of its own (TOLVARENNE_ON_X_SERVER).
if(TOLVARENNE_XVFB)
  # A walk program run on its own X server, its pictures in `pictures` of the
  # build folder; and its run built with sanitizers (sanitizer.<name>), its
  # pictures in the sanitizer tree, under a timeout for its slower pace.
  # `timeout` is what a walk may take on a machine at ease; sharing its core
  # with other work takes it several times as long.
  function(tolvarenne_window_walk name program pictures labels timeout cost)
    set(x_server ${TOLVARENNE_ON_X_SERVER} 1600x1000 env)
    add_test(NAME ${name}
      COMMAND ${x_server} TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/${pictures} $<TARGET_FILE:${program}>)
    math(EXPR busy_timeout "${timeout} * 5")
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${busy_timeout} COST ${cost})
    math(EXPR sanitized_timeout "${busy_timeout} * 3")
    tolvarenne_sanitized_test(${name} ${program} TIMEOUT ${sanitized_timeout} COST ${cost}
      COMMAND ${x_server} TOLVARENNE_SCREENSHOTS=${TOLVARENNE_FUZZ_BUILD_DIR}/${pictures})
  endfunction()
  # The longest test: under ctest -j it starts first, not alone at the end.
  tolvarenne_window_walk(window_walk window_walk_tests window-walk "window-walk;startup" 180 100)
  tolvarenne_window_walk(window_walk_runs window_walk_runs_tests window-walk-runs "window-walk;answers;startup" 240 50)
  tolvarenne_window_walk(maximised_restart maximised_restart_tests window-walk-maximised "window-walk;startup" 90 20)
  tolvarenne_window_walk(window_walk_keys window_walk_keys_tests window-walk-keys "window-walk;startup" 150 50)
  tolvarenne_window_walk(window_walk_answers window_walk_answers_tests window-walk-answers "window-walk;answers;startup" 150 50)
  tolvarenne_window_walk(window_walk_overwrite window_walk_overwrite_tests window-walk-overwrite
    "window-walk;crash-safe;user-data;startup" 120 20)
  tolvarenne_window_walk(window_walk_preview window_walk_preview_tests window-walk-preview "window-walk;startup;answers" 300 50)
  tolvarenne_window_walk(window_walk_typed window_walk_typed_tests window-walk-typed "window-walk;answers;startup" 150 30)
  tolvarenne_window_walk(window_walk_panel_keys window_walk_panel_keys_tests window-walk-panel-keys
    "window-walk;answers;startup" 150 30)
  tolvarenne_window_walk(window_walk_pointer window_walk_pointer_tests window-walk-pointer
    "window-walk;answers;startup" 150 30)
  tolvarenne_window_walk(window_walk_closed_list window_walk_closed_list_tests window-walk-closed-list
    "window-walk;answers;startup" 90 20)
  tolvarenne_window_walk(window_walk_hot_keys window_walk_hot_keys_tests window-walk-hot-keys
    "window-walk;answers;startup" 90 20)
endif()
