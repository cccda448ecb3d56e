tolvarenne_test(model_tests LABELS model SOURCES
  ${TEST_DIR}/pattern_model_test.cpp
  ${TEST_DIR}/../base/text_and_numbers_test.cpp
  ${TEST_DIR}/test_kit_test.cpp
  ${TEST_DIR}/../base/replacement/replacing_file_writer_test.cpp)
