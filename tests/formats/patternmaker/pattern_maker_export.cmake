tolvarenne_test(pattern_maker_writer_tests LABELS pixelhobby-pmaker SOURCES
  ${TEST_DIR}/pattern_maker_projection.cpp
  ${TEST_DIR}/pattern_maker_writer_test.cpp)

tolvarenne_test(pattern_maker_export_conformance_tests LABELS conformance pixelhobby-pmaker SOURCES
  ${TEST_DIR}/pattern_maker_projection.cpp
  ${TEST_DIR}/pattern_maker_export_conformance_test.cpp)
