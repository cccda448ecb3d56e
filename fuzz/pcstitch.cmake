tolvarenne_fuzz_target(pcstitch_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/pcstitch_fuzz.cpp)
