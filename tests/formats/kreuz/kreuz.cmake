tolvarenne_test(kreuz_tests LABELS kreuz-digistitch SOURCES
  ${TEST_DIR}/kreuz_file_builder.cpp
  ${TEST_DIR}/kreuz_test_support.cpp
  ${TEST_DIR}/kreuz_fixtures.cpp
  ${TEST_DIR}/kreuz_cells_test.cpp
  ${TEST_DIR}/kreuz_reader_test.cpp
  ${TEST_DIR}/kreuz_stream_test.cpp
  ${TEST_DIR}/kreuz_chunks_test.cpp
  ${TEST_DIR}/kreuz_floss_test.cpp
  ${TEST_DIR}/kreuz_fixtures_test.cpp)

tolvarenne_test(kreuz_conformance_tests LABELS conformance kreuz-digistitch SOURCES
  ${TEST_DIR}/kreuz_conformance_test.cpp)

# The fixtures are the seeds of the fuzz target.
tolvarenne_fuzz_test(kreuz_fuzz ${TEST_DIR}/fixtures)
