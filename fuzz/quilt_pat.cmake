tolvarenne_fuzz_target(quilt_pat_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/quilt_pat_fuzz.cpp)
