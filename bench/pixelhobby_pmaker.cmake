tolvarenne_benchmark(pixelhobby_pmaker_bench SOURCES ${BENCH_DIR}/pixelhobby_pmaker_bench.cpp)
