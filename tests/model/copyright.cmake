# The copyright line the display and the printed pages share.
tolvarenne_test(copyright_line_tests LABELS display SOURCES
  ${TEST_DIR}/copyright_line_test.cpp)
