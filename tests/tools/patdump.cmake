# patdump: prints the canonical dump of a pattern file read by the reader of
# its extension. Built with the tests, never installed.
add_executable(patdump ${TEST_DIR}/patdump.cpp)
target_link_libraries(patdump PRIVATE tolvarenne_test_kit)

