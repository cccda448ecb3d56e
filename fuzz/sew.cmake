tolvarenne_fuzz_target(sew_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/sew_fuzz.cpp)
