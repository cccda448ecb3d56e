tolvarenne_fuzz_target(dst_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/dst_fuzz.cpp)
