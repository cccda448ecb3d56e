tolvarenne_test(winstitch_tests LABELS winstitch SOURCES
  ${TEST_DIR}/winstitch_test_files.cpp
  ${TEST_DIR}/winstitch_cells_test.cpp
  ${TEST_DIR}/winstitch_floss_test.cpp
  ${TEST_DIR}/winstitch_chart_reader_test.cpp
  ${TEST_DIR}/winstitch_motif_test.cpp
  ${TEST_DIR}/winstitch_writer_test.cpp
  ${TEST_DIR}/winstitch_fixtures_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz targets.
file(GLOB winstitch_fixtures ${TEST_DIR}/fixtures/*.chart ${TEST_DIR}/fixtures/*.border ${TEST_DIR}/fixtures/*.motif)
foreach(fixture IN LISTS winstitch_fixtures)
  get_filename_component(fixture_name ${fixture} NAME)
  tolvarenne_golden_test(winstitch.${fixture_name} LABEL winstitch INPUT ${fixture}
    EXPECTED ${TEST_DIR}/fixtures/${fixture_name}.dump)
endforeach()
tolvarenne_fuzz_test(winstitch_chart_fuzz ${TEST_DIR}/fixtures)
tolvarenne_fuzz_test(winstitch_motif_fuzz ${TEST_DIR}/fixtures)

tolvarenne_test(winstitch_conformance_tests LABELS conformance SOURCES
  ${TEST_DIR}/winstitch_test_files.cpp
  ${TEST_DIR}/winstitch_conformance_test.cpp)
