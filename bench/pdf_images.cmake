tolvarenne_benchmark(pdf_images_bench SOURCES ${BENCH_DIR}/pdf_images_bench.cpp)
