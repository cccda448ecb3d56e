# The built-in AutoCAD colours and their table file.
tolvarenne_test(aci_colour_tests LABELS dxf-writer SOURCES
  ${TEST_DIR}/aci_colour_table_test.cpp)
