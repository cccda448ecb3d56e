tolvarenne_test(catalog_tests LABELS catalog SOURCES
  ${TEST_DIR}/format_catalog_test.cpp
  ${TEST_DIR}/export_names_test.cpp
  ${TEST_DIR}/extension_classes_test.cpp
  ${TEST_DIR}/skipped_folders_test.cpp)
