tolvarenne_fuzz_target(iqp_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/iqp_fuzz.cpp)
