tolvarenne_benchmark(chart_drawing_bench SOURCES ${BENCH_DIR}/chart_drawing_bench.cpp ${BENCH_DIR}/qt_bench_main.cpp LIBS tolvarenne_render)
