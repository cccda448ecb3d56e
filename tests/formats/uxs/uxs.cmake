tolvarenne_test(uxs_tests LABELS uxs SOURCES
  ${TEST_DIR}/../pattern_file_test.cpp
  ${TEST_DIR}/uxs_test.cpp
  ${TEST_DIR}/uxs_test_support.cpp
  ${TEST_DIR}/../../services/status_line_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz target.
file(GLOB uxs_fixtures ${TEST_DIR}/fixtures/*.uxs)
foreach(fixture IN LISTS uxs_fixtures)
  get_filename_component(fixture_name ${fixture} NAME_WE)
  tolvarenne_golden_test(uxs.${fixture_name} LABEL uxs INPUT ${fixture} EXPECTED ${TEST_DIR}/fixtures/${fixture_name}.dump)
endforeach()
tolvarenne_fuzz_test(uxs_fuzz ${TEST_DIR}/fixtures)
