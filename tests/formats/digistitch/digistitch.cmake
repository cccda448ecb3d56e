tolvarenne_test(digistitch_tests LABELS kreuz-digistitch SOURCES
  ${TEST_DIR}/digistitch_file_builder.cpp
  ${TEST_DIR}/digistitch_test_support.cpp
  ${TEST_DIR}/digistitch_fixtures.cpp
  ${TEST_DIR}/digistitch_reader_test.cpp
  ${TEST_DIR}/digistitch_design_test.cpp
  ${TEST_DIR}/digistitch_floss_test.cpp
  ${TEST_DIR}/digistitch_fixtures_test.cpp)

tolvarenne_test(digistitch_conformance_tests LABELS conformance kreuz-digistitch SOURCES
  ${TEST_DIR}/digistitch_conformance_test.cpp)

# The fixtures are the seeds of the fuzz target.
tolvarenne_fuzz_test(digistitch_fuzz ${TEST_DIR}/fixtures)
