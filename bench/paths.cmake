tolvarenne_benchmark(stitch_path_bench SOURCES ${BENCH_DIR}/stitch_path_bench.cpp LIBS tolvarenne_ui)
