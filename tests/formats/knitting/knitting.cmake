tolvarenne_test(knitting_motif_tests LABELS spf-smm-txt SOURCES
  ${TEST_DIR}/knitting_motif_support.cpp
  ${TEST_DIR}/knitting_motif_reader_test.cpp
  ${TEST_DIR}/knitting_motif_fixtures_test.cpp)

tolvarenne_test(knitting_motif_conformance_tests QT LABELS conformance SOURCES
  ${TEST_DIR}/knitting_motif_conformance_test.cpp)

# The fixtures are the seeds of the fuzz target.
tolvarenne_fuzz_test(knitting_motif_fuzz ${TEST_DIR}/fixtures)
