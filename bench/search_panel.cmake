tolvarenne_benchmark(search_panel_bench SOURCES ${BENCH_DIR}/search_panel_bench.cpp ${BENCH_DIR}/search_panel_bench_main.cpp LIBS tolvarenne_ui)
