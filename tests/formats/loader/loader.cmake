# The pattern loader with fake readers, and the supported versions.
tolvarenne_test(loader_tests LABELS loader SOURCES
  ${TEST_DIR}/loader_fakes.cpp
  ${CMAKE_SOURCE_DIR}/tests/formats/embroidery/dst_test_encoder.cpp
  ${TEST_DIR}/pattern_loader_test.cpp
  ${TEST_DIR}/supported_versions_test.cpp
  ${TEST_DIR}/reader_table_families_test.cpp)

tolvarenne_test(loader_conformance_tests LABELS conformance SOURCES
  ${TEST_DIR}/loader_conformance_test.cpp)

# Every fixture read under a locale with a decimal comma, as under C.
tolvarenne_test(comma_locale_tests LABELS loader SOURCES
  ${TEST_DIR}/comma_locale_test.cpp)
