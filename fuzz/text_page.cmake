tolvarenne_fuzz_target(text_page_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/text_page_fuzz.cpp)
