tolvarenne_test(embroidery_tests LABELS embroidery SOURCES
  ${TEST_DIR}/stitch_reader_helpers_test.cpp
  ${TEST_DIR}/stitch_normalisation_test.cpp
  ${TEST_DIR}/dst_test_encoder.cpp
  ${TEST_DIR}/dst_reader_test.cpp
  ${TEST_DIR}/colour_tail_test.cpp
  ${TEST_DIR}/machine_thread_charts_test.cpp)
