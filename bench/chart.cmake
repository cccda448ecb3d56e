tolvarenne_benchmark(chart_drawing_bench SOURCES ${BENCH_DIR}/chart_drawing_bench.cpp LIBS tolvarenne_render)
