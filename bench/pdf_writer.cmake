tolvarenne_benchmark(pdf_writer_bench SOURCES ${BENCH_DIR}/pdf_writer_bench.cpp)
