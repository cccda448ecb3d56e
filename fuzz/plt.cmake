tolvarenne_fuzz_target(plt_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/plt_fuzz.cpp)
