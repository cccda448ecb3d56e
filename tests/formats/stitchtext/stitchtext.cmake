tolvarenne_test(stitch_text_tests LABELS spf-smm-txt SOURCES
  ${TEST_DIR}/stitch_text_support.cpp
  ${TEST_DIR}/stitch_text_reader_test.cpp
  ${TEST_DIR}/stitch_text_fixtures_test.cpp)

tolvarenne_test(stitch_text_conformance_tests LABELS conformance SOURCES
  ${TEST_DIR}/stitch_text_conformance_test.cpp)

# The fixtures are the seeds of the fuzz target.
tolvarenne_fuzz_test(stitch_text_fuzz ${TEST_DIR}/fixtures)
