tolvarenne_fuzz_target(pixelhobby_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/pixelhobby_fuzz.cpp)
