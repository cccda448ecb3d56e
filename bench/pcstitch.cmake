# The fixture builder of the PCStitch tests writes the benchmark's file.
tolvarenne_benchmark(pcstitch_read_bench SOURCES ${BENCH_DIR}/pcstitch_read_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/formats/pcstitch/pcstitch_file_builder.cpp)
target_include_directories(pcstitch_read_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/formats/pcstitch)
