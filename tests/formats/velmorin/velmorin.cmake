tolvarenne_test(velmorin_codec_tests LABELS velmorin-codecs SOURCES
  ${TEST_DIR}/velmorin_test_encoder.cpp
  ${TEST_DIR}/velmorin_floss_test.cpp
  ${TEST_DIR}/velmorin_grid_test.cpp
  ${TEST_DIR}/velmorin_back_stitches_test.cpp
  ${TEST_DIR}/velmorin_codec_properties_test.cpp
  ${TEST_DIR}/velmorin_codec_seeds_test.cpp)
tolvarenne_fuzz_test(velmorin_codecs_fuzz ${TEST_DIR}/fixtures/codecs)

tolvarenne_test(velmorin_codec_conformance_tests LABELS conformance velmorin-codecs SOURCES
  ${TEST_DIR}/velmorin_test_encoder.cpp
  ${TEST_DIR}/velmorin_codec_conformance_test.cpp)
