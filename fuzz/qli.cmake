tolvarenne_fuzz_target(qli_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/qli_fuzz.cpp)
