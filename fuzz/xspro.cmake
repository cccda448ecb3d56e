tolvarenne_fuzz_target(xspro_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/xspro_fuzz.cpp)
