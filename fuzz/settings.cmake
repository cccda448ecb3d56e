tolvarenne_fuzz_target(settings_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/settings_fuzz.cpp)
