tolvarenne_test(pattern_maker_tests LABELS patternmaker SOURCES
  ${TEST_DIR}/pattern_maker_test_files.cpp
  ${TEST_DIR}/pattern_maker_brands_test.cpp
  ${TEST_DIR}/pattern_maker_head_test.cpp
  ${TEST_DIR}/pattern_maker_grid_test.cpp
  ${TEST_DIR}/pattern_maker_objects_test.cpp)

tolvarenne_test(pattern_maker_conformance_tests LABELS conformance patternmaker SOURCES
  ${TEST_DIR}/pattern_maker_conformance_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz target.
file(GLOB pattern_maker_fixtures ${TEST_DIR}/fixtures/*.pat ${TEST_DIR}/fixtures/*.xsd)
foreach(fixture IN LISTS pattern_maker_fixtures)
  get_filename_component(fixture_name ${fixture} NAME_WE)
  tolvarenne_golden_test(pattern_maker.${fixture_name} LABEL patternmaker INPUT ${fixture}
    EXPECTED ${TEST_DIR}/fixtures/${fixture_name}.dump)
endforeach()
tolvarenne_fuzz_test(pattern_maker_fuzz ${TEST_DIR}/fixtures)
