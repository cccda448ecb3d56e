tolvarenne_fuzz_target(psf_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/psf_fuzz.cpp)
