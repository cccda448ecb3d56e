tolvarenne_fuzz_target(shv_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/shv_fuzz.cpp)
