tolvarenne_benchmark(page_export_bench SOURCES ${BENCH_DIR}/page_export_bench.cpp ${BENCH_DIR}/qt_bench_main.cpp LIBS tolvarenne_render)
