# The glyph test of the display on real fonts.
tolvarenne_test(qt_glyph_tests LABELS display QT SOURCES
  ${TEST_DIR}/qt_glyph_test_test.cpp)
