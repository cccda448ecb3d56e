tolvarenne_fuzz_target(kreuz_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/kreuz_fuzz.cpp)
