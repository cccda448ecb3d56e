tolvarenne_fuzz_target(digistitch_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/digistitch_fuzz.cpp)
