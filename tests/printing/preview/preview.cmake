# The print preview's layout, paging, glass and the page export, without Qt.
tolvarenne_test(print_preview_tests LABELS print-preview SOURCES
  ${TEST_DIR}/preview_view_test.cpp
  ${TEST_DIR}/preview_glass_test.cpp
  ${TEST_DIR}/page_export_test.cpp)
