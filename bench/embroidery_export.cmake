tolvarenne_benchmark(dst_write_bench SOURCES ${BENCH_DIR}/dst_write_bench.cpp)
