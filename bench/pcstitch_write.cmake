tolvarenne_benchmark(pcstitch_write_bench SOURCES ${BENCH_DIR}/pcstitch_write_bench.cpp)
