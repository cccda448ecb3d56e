tolvarenne_fuzz_target(ksm_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/ksm_fuzz.cpp)
