# A read of the shown file holds the window while it shows its progress; a
# probe's read never does.
tolvarenne_test(shown_read_hold_tests LABELS answers SOURCES
  ${TEST_DIR}/../formats/embroidery/dst_test_encoder.cpp
  ${TEST_DIR}/shown_read_hold_test.cpp)
