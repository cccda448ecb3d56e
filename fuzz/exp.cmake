tolvarenne_fuzz_target(exp_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/exp_fuzz.cpp)
