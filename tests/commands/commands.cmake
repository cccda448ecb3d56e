# Export logic without the window: codes, writers, format choice and the run.
tolvarenne_test(export_logic_tests LABELS export-logic SOURCES
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_codes_test.cpp
  ${TEST_DIR}/format_choice_test.cpp
  ${TEST_DIR}/export_run_test.cpp)

# The command dispatcher over a main window of plain values.
tolvarenne_test(command_dispatch_tests LABELS layout SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/command_dispatch_test.cpp)

# The commands of the sewing bar and the view commands.
tolvarenne_test(view_command_tests LABELS commands SOURCES
  ${TEST_DIR}/machine_design_turns_test.cpp
  ${TEST_DIR}/view_command_checks_test.cpp)

# The small commands through the dispatcher on the fake window.
tolvarenne_test(small_command_tests LABELS commands SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/small_commands_test.cpp)
