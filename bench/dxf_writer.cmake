tolvarenne_benchmark(dxf_write_bench SOURCES ${BENCH_DIR}/dxf_write_bench.cpp)
