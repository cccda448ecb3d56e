tolvarenne_test(embroidery_tests LABELS embroidery SOURCES
  ${TEST_DIR}/stitch_reader_helpers_test.cpp
  ${TEST_DIR}/stitch_normalisation_test.cpp
  ${TEST_DIR}/dst_test_encoder.cpp
  ${TEST_DIR}/dst_reader_test.cpp
  ${TEST_DIR}/colour_tail_test.cpp
  ${TEST_DIR}/machine_thread_charts_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz target.
file(GLOB dst_fixtures ${TEST_DIR}/fixtures/dst/*.dst)
foreach(fixture IN LISTS dst_fixtures)
  get_filename_component(fixture_name ${fixture} NAME_WE)
  tolvarenne_golden_test(dst.${fixture_name} LABEL embroidery INPUT ${fixture}
    EXPECTED ${TEST_DIR}/fixtures/dst/${fixture_name}.dump)
endforeach()
tolvarenne_fuzz_test(dst_fuzz ${TEST_DIR}/fixtures/dst)

tolvarenne_test(dst_conformance_tests LABELS conformance SOURCES ${TEST_DIR}/dst_conformance_test.cpp)

tolvarenne_fuzz_test(colour_companions_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/colour_companions)
tolvarenne_fuzz_test(design_worksheet_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/design_worksheet)
