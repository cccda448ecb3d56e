tolvarenne_fuzz_target(xxx_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/xxx_fuzz.cpp)
