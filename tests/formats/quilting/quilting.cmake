tolvarenne_test(quilting_tests LABELS quilting SOURCES
  ${TEST_DIR}/quilt_test_support.cpp
  ${TEST_DIR}/quilt_normalisation_test.cpp
  ${TEST_DIR}/line_readers_test.cpp
  ${TEST_DIR}/quilt_txt_reader_test.cpp
  ${TEST_DIR}/binary_readers_test.cpp
  ${TEST_DIR}/quilt_design_place_test.cpp
  ${TEST_DIR}/qli_reader_test.cpp
  ${TEST_DIR}/quilt_pat_reader_test.cpp
  ${TEST_DIR}/quilt_fixtures_test.cpp)

tolvarenne_test(quilting_conformance_tests LABELS conformance SOURCES ${TEST_DIR}/quilting_conformance_test.cpp)

# The fixtures are the seeds of the fuzz targets; the Compuquilter target
# reads both extensions' files.
tolvarenne_fuzz_test(hqf_fuzz ${TEST_DIR}/fixtures/hqf)
tolvarenne_fuzz_test(cqp_fuzz ${TEST_DIR}/fixtures/cqp ${TEST_DIR}/fixtures/cmd)
tolvarenne_fuzz_test(ssd_fuzz ${TEST_DIR}/fixtures/ssd)
tolvarenne_fuzz_test(quilt_txt_fuzz ${TEST_DIR}/fixtures/txt)
tolvarenne_fuzz_test(iqp_fuzz ${TEST_DIR}/fixtures/iqp)
tolvarenne_fuzz_test(mqr_fuzz ${TEST_DIR}/fixtures/mqr)
tolvarenne_fuzz_test(qli_fuzz ${TEST_DIR}/fixtures/qli)
tolvarenne_fuzz_test(quilt_pat_fuzz ${TEST_DIR}/fixtures/pat)
