# The EXP, KSM, PCS, 10O and JEF writers.
tolvarenne_test(machine_writer_tests LABELS machine-writers SOURCES
  ${TEST_DIR}/machine_read_back.cpp
  ${TEST_DIR}/exp_writer_test.cpp
  ${TEST_DIR}/ksm_writer_test.cpp
  ${TEST_DIR}/pcs_writer_test.cpp
  ${TEST_DIR}/ten_o_writer_test.cpp
  ${TEST_DIR}/jef_writer_test.cpp
  ${TEST_DIR}/machine_writers_test.cpp)

# The shared real samples written in each format and read back.
tolvarenne_test(machine_writer_conformance_tests LABELS conformance machine-writers SOURCES
  ${TEST_DIR}/machine_read_back.cpp
  ${TEST_DIR}/machine_writers_conformance_test.cpp)

tolvarenne_fuzz_test(machine_writers_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/machine_writers)
