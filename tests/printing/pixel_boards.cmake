# The pixel board pages and their summary: the arithmetic, the pages on
# recording surfaces, and the pages on the Qt page picture, decoded.
tolvarenne_test(pixel_board_tests LABELS pixel-boards SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/pixel_boards_test_support.cpp
  ${TEST_DIR}/pixel_boards_plan_test.cpp
  ${TEST_DIR}/pixel_boards_pages_test.cpp
  ${TEST_DIR}/pixel_boards_summary_test.cpp)

tolvarenne_test(pixel_board_image_tests LABELS pixel-boards QT SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/pixel_boards_test_support.cpp
  ${TEST_DIR}/pixel_boards_image_test.cpp)
