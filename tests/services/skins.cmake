tolvarenne_test(interface_helper_tests LABELS skins SOURCES
  ${TEST_DIR}/interface_helpers_test.cpp)
