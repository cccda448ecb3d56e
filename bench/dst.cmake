tolvarenne_benchmark(dst_read_bench SOURCES ${BENCH_DIR}/dst_read_bench.cpp)
