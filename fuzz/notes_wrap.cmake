tolvarenne_fuzz_target(notes_wrap_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/notes_wrap_fuzz.cpp)
