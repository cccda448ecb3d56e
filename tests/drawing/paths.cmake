tolvarenne_test(paths_tests LABELS paths SOURCES
  ${TEST_DIR}/render_test_support.cpp
  ${TEST_DIR}/paths_test_support.cpp
  ${TEST_DIR}/stitch_paths_test.cpp
  ${TEST_DIR}/sewing_simulation_test.cpp
  ${TEST_DIR}/grid_lines_test.cpp)
