# The floss palette files as the palette editor reads them, and the fuzz
# target of the reader seeded with the fixtures.
tolvarenne_test(floss_palette_file_tests LABELS palette-panel SOURCES
  ${TEST_DIR}/floss_palette_file_editor_test.cpp)
tolvarenne_fuzz_test(floss_palette_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/floss_palette)
