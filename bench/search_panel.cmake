tolvarenne_benchmark(search_panel_bench SOURCES ${BENCH_DIR}/search_panel_bench.cpp ${BENCH_DIR}/qt_bench_main.cpp LIBS tolvarenne_ui)
# The found-files list is a widget.
target_compile_definitions(search_panel_bench PRIVATE TOLVARENNE_BENCH_WIDGETS)
