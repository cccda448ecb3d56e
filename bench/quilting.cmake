tolvarenne_benchmark(quilting_read_bench SOURCES ${BENCH_DIR}/quilting_read_bench.cpp)
