# The folder and archive search: its criteria, the walk over temporary trees
# (with the loader's recording readers and with real files), the found-files
# rows and the report.
tolvarenne_test(search_tests LABELS search user-data SOURCES
  ${TEST_DIR}/../formats/loader/loader_fakes.cpp
  ${TEST_DIR}/search_fakes.cpp
  ${TEST_DIR}/search_criteria_test.cpp
  ${TEST_DIR}/search_walk_test.cpp
  ${TEST_DIR}/search_archives_test.cpp
  ${TEST_DIR}/search_results_test.cpp
  ${TEST_DIR}/search_prefix_probe.cpp
  ${TEST_DIR}/search_prefix_test.cpp)

# The same comparison of prefix and whole probes over the real sample files.
tolvarenne_test(search_conformance_tests LABELS conformance SOURCES
  ${TEST_DIR}/search_prefix_probe.cpp
  ${TEST_DIR}/search_prefix_conformance_test.cpp)

# The size classes over the real quilting files of one design.
tolvarenne_test(search_size_conformance_tests LABELS conformance search SOURCES
  ${TEST_DIR}/search_fakes.cpp
  ${TEST_DIR}/search_size_conformance_test.cpp)

tolvarenne_fuzz_test(search_names_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/search_names)
