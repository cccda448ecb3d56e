tolvarenne_test(pattern_maker_tests LABELS patternmaker SOURCES
  ${TEST_DIR}/pattern_maker_test_files.cpp
  ${TEST_DIR}/pattern_maker_brands_test.cpp
  ${TEST_DIR}/pattern_maker_head_test.cpp)

tolvarenne_test(pattern_maker_conformance_tests LABELS conformance patternmaker SOURCES
  ${TEST_DIR}/pattern_maker_conformance_test.cpp)

# The fixtures are the seeds of the fuzz target.
tolvarenne_fuzz_test(pattern_maker_fuzz ${TEST_DIR}/fixtures)
