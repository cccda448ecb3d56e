tolvarenne_benchmark(chart_pages_bench SOURCES ${BENCH_DIR}/chart_pages_bench.cpp ${BENCH_DIR}/qt_bench_main.cpp LIBS tolvarenne_render)
