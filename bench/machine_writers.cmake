tolvarenne_benchmark(machine_writers_bench SOURCES ${BENCH_DIR}/machine_writers_bench.cpp)
