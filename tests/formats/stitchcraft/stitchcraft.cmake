tolvarenne_test(stitchcraft_tests LABELS stitchcraft SOURCES
  ${TEST_DIR}/scc_test_file.cpp
  ${TEST_DIR}/scc_test_tables.cpp
  ${TEST_DIR}/scc_fields_dump.cpp
  ${TEST_DIR}/stitchcraft_tables_test.cpp
  ${TEST_DIR}/stitchcraft_reader_test.cpp
  ${TEST_DIR}/stitchcraft_writer_test.cpp
  ${TEST_DIR}/stitchcraft_fixtures_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz target.
file(GLOB scc_fixtures ${TEST_DIR}/fixtures/*.scc)
foreach(fixture IN LISTS scc_fixtures)
  get_filename_component(fixture_name ${fixture} NAME_WE)
  tolvarenne_golden_test(scc.${fixture_name} LABEL stitchcraft INPUT ${fixture}
    EXPECTED ${TEST_DIR}/fixtures/${fixture_name}.dump)
endforeach()
tolvarenne_fuzz_test(stitchcraft_fuzz ${TEST_DIR}/fixtures)

tolvarenne_test(stitchcraft_conformance_tests LABELS conformance SOURCES
  ${TEST_DIR}/scc_fields_dump.cpp
  ${TEST_DIR}/stitchcraft_conformance_test.cpp)
