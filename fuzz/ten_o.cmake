tolvarenne_fuzz_target(ten_o_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/ten_o_fuzz.cpp)
