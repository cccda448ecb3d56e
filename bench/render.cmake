tolvarenne_benchmark(render_bench SOURCES ${BENCH_DIR}/stitch_box_bench.cpp LIBS tolvarenne_render)
