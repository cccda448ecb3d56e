# The fixture builders of the Kreuz and DigiStitch tests write the
# benchmark's files.
tolvarenne_benchmark(kreuz_digistitch_read_bench SOURCES ${BENCH_DIR}/kreuz_digistitch_read_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/formats/kreuz/kreuz_file_builder.cpp
  ${CMAKE_SOURCE_DIR}/tests/formats/digistitch/digistitch_file_builder.cpp)
target_include_directories(kreuz_digistitch_read_bench PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/formats/kreuz ${CMAKE_SOURCE_DIR}/tests/formats/digistitch)
