tolvarenne_fuzz_target(pes_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/pes_fuzz.cpp)
