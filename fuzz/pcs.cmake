tolvarenne_fuzz_target(pcs_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/pcs_fuzz.cpp)
