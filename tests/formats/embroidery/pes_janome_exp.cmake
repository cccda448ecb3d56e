tolvarenne_test(pes_janome_exp_tests LABELS pes-janome-exp SOURCES
  ${TEST_DIR}/stitch_file_builders.cpp
  ${TEST_DIR}/pes_reader_test.cpp
  ${TEST_DIR}/janome_reader_test.cpp
  ${TEST_DIR}/exp_ksm_reader_test.cpp
  ${TEST_DIR}/stitch_fixture_files_test.cpp)

# The real files of the shared data folder.
tolvarenne_test(pes_janome_exp_conformance_tests LABELS conformance pes-janome-exp SOURCES
  ${TEST_DIR}/stitch_dump_comparison.cpp
  ${TEST_DIR}/pes_janome_exp_conformance_test.cpp)

# The fixture files seed the fuzz targets.
tolvarenne_fuzz_test(pes_fuzz ${TEST_DIR}/fixtures/pes)
tolvarenne_fuzz_test(jef_fuzz ${TEST_DIR}/fixtures/jef ${TEST_DIR}/fixtures/sew)
tolvarenne_fuzz_test(sew_fuzz ${TEST_DIR}/fixtures/sew ${TEST_DIR}/fixtures/jef)
tolvarenne_fuzz_test(exp_fuzz ${TEST_DIR}/fixtures/exp)
tolvarenne_fuzz_test(ksm_fuzz ${TEST_DIR}/fixtures/ksm)
