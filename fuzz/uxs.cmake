tolvarenne_fuzz_target(uxs_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/uxs_fuzz.cpp)
