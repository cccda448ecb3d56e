tolvarenne_test(quilting_tests LABELS quilting SOURCES
  ${TEST_DIR}/quilt_test_support.cpp
  ${TEST_DIR}/quilt_normalisation_test.cpp
  ${TEST_DIR}/line_readers_test.cpp)
