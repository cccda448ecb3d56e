# Embroidery export: the dispatcher, the DST writer and the colour companions.
tolvarenne_test(embroidery_export_tests LABELS embroidery-export SOURCES
  ${TEST_DIR}/export_read_back.cpp
  ${TEST_DIR}/dst_writer_test.cpp
  ${TEST_DIR}/companion_writer_test.cpp
  ${TEST_DIR}/embroidery_export_test.cpp)

tolvarenne_test(dst_export_conformance_tests LABELS conformance SOURCES
  ${TEST_DIR}/export_read_back.cpp
  ${TEST_DIR}/dst_export_conformance_test.cpp)
tolvarenne_fuzz_test(dst_writer_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/dst_writer)

# Designs as large as the program reads, from the readers through the
# writers and back.
tolvarenne_test(design_size_tests LABELS embroidery-export formats SOURCES
  ${TEST_DIR}/drawing_fixtures.cpp
  ${TEST_DIR}/dst_test_encoder.cpp
  ${TEST_DIR}/stitch_file_builders.cpp
  ${TEST_DIR}/design_size_test.cpp)
