tolvarenne_benchmark(stx_xxx_shv_read_bench SOURCES ${BENCH_DIR}/stx_xxx_shv_read_bench.cpp)
