tolvarenne_fuzz_target(vp3_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/vp3_fuzz.cpp)
