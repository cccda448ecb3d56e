tolvarenne_fuzz_target(dxf_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/dxf_fuzz.cpp)
