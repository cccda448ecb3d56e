tolvarenne_benchmark(pdf_export_bench SOURCES ${BENCH_DIR}/pdf_export_bench.cpp)
