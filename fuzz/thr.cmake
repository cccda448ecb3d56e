tolvarenne_fuzz_target(thr_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/thr_fuzz.cpp)
