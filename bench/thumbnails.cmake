tolvarenne_benchmark(thumbnail_cell_bench SOURCES ${BENCH_DIR}/thumbnail_cell_bench.cpp ${BENCH_DIR}/qt_bench_main.cpp LIBS tolvarenne_render)
