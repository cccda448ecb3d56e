tolvarenne_test(catalog_tests LABELS catalog SOURCES
  ${TEST_DIR}/format_catalog_test.cpp)
