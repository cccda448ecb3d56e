tolvarenne_fuzz_target(stx_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/stx_fuzz.cpp)
