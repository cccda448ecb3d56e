tolvarenne_benchmark(search_bench SOURCES ${BENCH_DIR}/search_bench.cpp)
