tolvarenne_fuzz_target(jef_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/jef_fuzz.cpp)
