tolvarenne_benchmark(archive_listing_bench SOURCES ${BENCH_DIR}/archive_listing_bench.cpp)
