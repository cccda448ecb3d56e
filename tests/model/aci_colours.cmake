# The built-in AutoCAD colours, their table file and the nearest-colour search.
tolvarenne_test(aci_colour_tests LABELS dxf-writer SOURCES
  ${TEST_DIR}/aci_colour_table_test.cpp
  ${TEST_DIR}/nearest_color_test.cpp)
