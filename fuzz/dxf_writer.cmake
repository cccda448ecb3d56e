tolvarenne_fuzz_target(dxf_writer_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/dxf_writer_fuzz.cpp)
