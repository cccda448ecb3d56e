tolvarenne_test(ilsoft_tests LABELS ilsoft SOURCES
  ${TEST_DIR}/ilsoft_test_support.cpp
  ${TEST_DIR}/ilsoft_fixtures.cpp
  ${TEST_DIR}/ilsoft_grid_test.cpp
  ${TEST_DIR}/ilsoft_reader_test.cpp
  ${TEST_DIR}/ilsoft_fixtures_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz target.
file(GLOB ilsoft_fixtures ${TEST_DIR}/fixtures/*.pt7 ${TEST_DIR}/fixtures/*.jgg ${TEST_DIR}/fixtures/*.pt6
  ${TEST_DIR}/fixtures/*.pt5 ${TEST_DIR}/fixtures/*.rxt)
foreach(fixture IN LISTS ilsoft_fixtures)
  get_filename_component(fixture_name ${fixture} NAME_WE)
  tolvarenne_golden_test(ilsoft.${fixture_name} LABEL ilsoft INPUT ${fixture}
    EXPECTED ${TEST_DIR}/fixtures/${fixture_name}.dump)
endforeach()
tolvarenne_fuzz_test(ilsoft_fuzz ${TEST_DIR}/fixtures)

tolvarenne_test(ilsoft_conformance_tests LABELS conformance ilsoft SOURCES
  ${TEST_DIR}/ilsoft_conformance_test.cpp)
