tolvarenne_test(colour_tests LABELS colour SOURCES
  ${TEST_DIR}/color_arithmetic_test.cpp
  ${TEST_DIR}/cell_classification_test.cpp
  ${TEST_DIR}/display_colors_test.cpp)
