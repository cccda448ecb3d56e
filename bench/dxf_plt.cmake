tolvarenne_benchmark(dxf_plt_read_bench SOURCES ${BENCH_DIR}/dxf_plt_read_bench.cpp)
