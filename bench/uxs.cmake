tolvarenne_benchmark(uxs_bench SOURCES ${BENCH_DIR}/uxs_bench.cpp)
