tolvarenne_benchmark(render_bench SOURCES ${BENCH_DIR}/stitch_box_bench.cpp ${BENCH_DIR}/qt_bench_main.cpp LIBS tolvarenne_render)
