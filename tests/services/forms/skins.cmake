tolvarenne_test(form_skin_tests LABELS skins WIDGETS SOURCES
  ${TEST_DIR}/form_skin_test.cpp
  ${TEST_DIR}/control_helpers_test.cpp)
