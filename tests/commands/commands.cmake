# Export logic without the window: codes, writers, format choice and the run.
tolvarenne_test(export_logic_tests LABELS export-logic SOURCES
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_codes_test.cpp
  ${TEST_DIR}/format_choice_test.cpp
  ${TEST_DIR}/export_run_test.cpp)
