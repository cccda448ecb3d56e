tolvarenne_test(colourkey_tests LABELS colourkey SOURCES
  ${TEST_DIR}/render_test_support.cpp
  ${TEST_DIR}/colour_key_test.cpp)
