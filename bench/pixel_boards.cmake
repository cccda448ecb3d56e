tolvarenne_benchmark(pixel_boards_bench SOURCES ${BENCH_DIR}/pixel_boards_bench.cpp ${BENCH_DIR}/qt_bench_main.cpp LIBS tolvarenne_render)
