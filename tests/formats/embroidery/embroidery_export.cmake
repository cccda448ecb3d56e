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
