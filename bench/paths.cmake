tolvarenne_benchmark(stitch_path_bench SOURCES ${BENCH_DIR}/stitch_path_bench.cpp ${BENCH_DIR}/qt_bench_main.cpp LIBS tolvarenne_ui)
