# Chart-to-embroidery conversion, cross shapes and designs seen as back stitches.
tolvarenne_test(chart_conversion_tests LABELS chart-conversion SOURCES
  ${TEST_DIR}/conversion_test_support.cpp
  ${TEST_DIR}/cross_shape_test.cpp
  ${TEST_DIR}/cross_shape_file_test.cpp
  ${TEST_DIR}/cross_shape_preview_test.cpp
  ${TEST_DIR}/region_walker_test.cpp
  ${TEST_DIR}/nearest_cell_search_test.cpp
  ${TEST_DIR}/embroidery_point_test.cpp
  ${TEST_DIR}/back_stitch_chains_test.cpp
  ${TEST_DIR}/conversion_fit_test.cpp
  ${TEST_DIR}/chart_conversion_test.cpp
  ${TEST_DIR}/conversion_settings_test.cpp
  ${TEST_DIR}/large_region_test.cpp
  ${TEST_DIR}/back_stitch_view_test.cpp)

# Seeds: the built-in shapes as files, hostile files and the shipped shapes.
tolvarenne_fuzz_test(cross_shape_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/cross_shapes ${CMAKE_SOURCE_DIR}/resources/Shapes)
