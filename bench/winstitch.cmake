tolvarenne_benchmark(winstitch_read_bench SOURCES ${BENCH_DIR}/winstitch_read_bench.cpp)
