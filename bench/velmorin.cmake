tolvarenne_benchmark(velmorin_bench SOURCES ${BENCH_DIR}/velmorin_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/formats/velmorin/velmorin_test_encoder.cpp
  ${CMAKE_SOURCE_DIR}/tests/formats/velmorin/velmorin_test_files.cpp)
