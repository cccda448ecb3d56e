tolvarenne_fuzz_target(ilsoft_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/ilsoft_fuzz.cpp)
