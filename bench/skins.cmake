tolvarenne_benchmark(window_texture_bench SOURCES ${BENCH_DIR}/window_texture_bench.cpp ${BENCH_DIR}/qt_bench_main.cpp LIBS tolvarenne_ui)
