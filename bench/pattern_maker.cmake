tolvarenne_benchmark(pattern_maker_bench SOURCES ${BENCH_DIR}/pattern_maker_bench.cpp)
