tolvarenne_fuzz_target(dst_writer_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/dst_writer_fuzz.cpp)
