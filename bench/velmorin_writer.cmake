tolvarenne_benchmark(velmorin_writer_bench SOURCES ${BENCH_DIR}/velmorin_writer_bench.cpp)
