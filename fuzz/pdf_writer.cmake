tolvarenne_fuzz_target(pdf_writer_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/pdf_writer_fuzz.cpp)
