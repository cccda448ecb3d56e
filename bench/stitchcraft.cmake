tolvarenne_benchmark(stitchcraft_bench SOURCES ${BENCH_DIR}/stitchcraft_bench.cpp)
