tolvarenne_fuzz_target(pdf_bmp_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/pdf_bmp_fuzz.cpp)
