tolvarenne_benchmark(chart_conversion_bench SOURCES ${BENCH_DIR}/chart_conversion_bench.cpp)
