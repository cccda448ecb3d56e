# The window walk: the real main window driven by mouse clicks on an X
# server. Under plain ctest (offscreen) its test skips; the label
# window-walk runs it under xvfb-run on the xcb platform and keeps a
# picture of every step in window-walk/ of the build folder.
tolvarenne_test(window_walk_tests LABELS startup WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/window_walk.cpp
  ${TEST_DIR}/window_walk_test.cpp)

find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME window_walk
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
      TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/window-walk
      $<TARGET_FILE:window_walk_tests>)
  # The longest test: under ctest -j it starts first, not alone at the end.
  set_tests_properties(window_walk PROPERTIES LABELS "window-walk;startup" TIMEOUT 180 COST 100)
endif()
