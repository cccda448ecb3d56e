tolvarenne_test(render_tests LABELS render SOURCES
  ${TEST_DIR}/render_test_support.cpp
  ${TEST_DIR}/stitch_primitives_test.cpp
  ${TEST_DIR}/styled_line_test.cpp
  ${TEST_DIR}/symbol_drawing_test.cpp)
