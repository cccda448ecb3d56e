tolvarenne_fuzz_target(pcm_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/pcm_fuzz.cpp)
