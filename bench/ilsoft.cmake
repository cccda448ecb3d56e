tolvarenne_benchmark(ilsoft_read_bench SOURCES ${BENCH_DIR}/ilsoft_read_bench.cpp)
