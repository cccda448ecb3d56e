tolvarenne_test(pcs_10o_vp3_thr_tests LABELS pcs-10o-vp3-thr SOURCES
  ${TEST_DIR}/stitch_file_builders.cpp
  ${TEST_DIR}/pcs_reader_test.cpp
  ${TEST_DIR}/ten_o_reader_test.cpp
  ${TEST_DIR}/vp3_reader_test.cpp
  ${TEST_DIR}/thr_reader_test.cpp
  ${TEST_DIR}/pcs_10o_vp3_thr_fixture_files_test.cpp)

# The real files of the shared data folder.
tolvarenne_test(pcs_10o_vp3_thr_conformance_tests LABELS conformance pcs-10o-vp3-thr SOURCES
  ${TEST_DIR}/stitch_dump_comparison.cpp
  ${TEST_DIR}/pcs_10o_vp3_thr_conformance_test.cpp)

# The fixture files seed the fuzz targets.
tolvarenne_fuzz_test(pcs_fuzz ${TEST_DIR}/fixtures/pcs)
tolvarenne_fuzz_test(pcm_fuzz ${TEST_DIR}/fixtures/pcm)
tolvarenne_fuzz_test(ten_o_fuzz ${TEST_DIR}/fixtures/10o)
tolvarenne_fuzz_test(vp3_fuzz ${TEST_DIR}/fixtures/vp3)
tolvarenne_fuzz_test(thr_fuzz ${TEST_DIR}/fixtures/thr)
