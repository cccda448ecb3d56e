tolvarenne_fuzz_target(ssd_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/ssd_fuzz.cpp)
