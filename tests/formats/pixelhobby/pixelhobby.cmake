tolvarenne_test(pixelhobby_tests LABELS pixelhobby-pmaker SOURCES
  ${TEST_DIR}/pixelhobby_test_files.cpp
  ${TEST_DIR}/pixelhobby_reader_test.cpp
  ${TEST_DIR}/pixelhobby_writer_test.cpp
  ${TEST_DIR}/pixelhobby_fixtures_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz target.
file(GLOB pixelhobby_fixtures ${TEST_DIR}/fixtures/*.phd)
foreach(fixture IN LISTS pixelhobby_fixtures)
  get_filename_component(fixture_name ${fixture} NAME_WE)
  tolvarenne_golden_test(pixelhobby.${fixture_name} LABEL pixelhobby-pmaker INPUT ${fixture}
    EXPECTED ${TEST_DIR}/fixtures/${fixture_name}.dump)
endforeach()
tolvarenne_fuzz_test(pixelhobby_fuzz ${TEST_DIR}/fixtures)
