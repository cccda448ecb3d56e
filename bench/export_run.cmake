tolvarenne_benchmark(export_run_bench SOURCES ${BENCH_DIR}/export_run_bench.cpp)
