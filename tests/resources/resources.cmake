tolvarenne_test(installed_resource_tests LABELS resources SOURCES
  ${TEST_DIR}/installed_files_test.cpp
  ${TEST_DIR}/samples_test.cpp)
tolvarenne_test(symbol_font_tests LABELS resources QT SOURCES
  ${TEST_DIR}/symbol_fonts_test.cpp)
tolvarenne_test(data_file_tests LABELS resources WIDGETS SOURCES
  ${TEST_DIR}/data_files_test.cpp)
