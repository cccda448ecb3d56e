tolvarenne_test(settings_tests LABELS settings SOURCES
  ${TEST_DIR}/settings_defaults_test.cpp)
