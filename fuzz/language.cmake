tolvarenne_fuzz_target(language_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/language_fuzz.cpp)
