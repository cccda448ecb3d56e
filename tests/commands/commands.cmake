# The command dispatcher over a main window of plain values.
tolvarenne_test(command_dispatch_tests LABELS layout SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/command_dispatch_test.cpp)
