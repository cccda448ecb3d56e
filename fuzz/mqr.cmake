tolvarenne_fuzz_target(mqr_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/mqr_fuzz.cpp)
