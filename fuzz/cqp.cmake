tolvarenne_fuzz_target(cqp_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/cqp_fuzz.cpp)
