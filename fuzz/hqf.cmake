tolvarenne_fuzz_target(hqf_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/hqf_fuzz.cpp)
