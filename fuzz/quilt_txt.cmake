tolvarenne_fuzz_target(quilt_txt_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/quilt_txt_fuzz.cpp)
