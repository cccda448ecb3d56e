tolvarenne_test(qt_busy_port_tests LABELS colour WIDGETS SOURCES
  ${TEST_DIR}/qt_busy_port_test.cpp)
