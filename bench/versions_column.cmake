tolvarenne_benchmark(versions_column_bench SOURCES ${BENCH_DIR}/versions_column_bench.cpp)
