tolvarenne_fuzz_target(emd_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/emd_fuzz.cpp)
