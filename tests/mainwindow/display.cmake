# The display of the loaded pattern, its caption and information text and
# the information pages, over a window of plain values.
tolvarenne_test(display_tests LABELS display SOURCES
  ${TEST_DIR}/pattern_display_test.cpp
  ${TEST_DIR}/pattern_info_test.cpp
  ${TEST_DIR}/info_pages_test.cpp)

# The same in the Qt window under offscreen, on the built samples.
tolvarenne_test(main_form_display_tests LABELS display WIDGETS SOURCES
  ${TEST_DIR}/startup_fixture.cpp
  ${TEST_DIR}/../formats/knitting/knitting_motif_support.cpp
  ${TEST_DIR}/main_form_display_test.cpp)
