tolvarenne_benchmark(xspro_bench SOURCES ${BENCH_DIR}/xspro_bench.cpp)
