tolvarenne_test(velmorin_codec_tests LABELS velmorin-codecs SOURCES
  ${TEST_DIR}/velmorin_test_encoder.cpp
  ${TEST_DIR}/velmorin_floss_test.cpp
  ${TEST_DIR}/velmorin_grid_test.cpp
  ${TEST_DIR}/velmorin_back_stitches_test.cpp
  ${TEST_DIR}/velmorin_codec_properties_test.cpp
  ${TEST_DIR}/velmorin_codec_seeds_test.cpp)
tolvarenne_fuzz_test(velmorin_codecs_fuzz ${TEST_DIR}/fixtures/codecs)

tolvarenne_test(velmorin_codec_conformance_tests LABELS conformance velmorin-codecs SOURCES
  ${TEST_DIR}/velmorin_test_encoder.cpp
  ${TEST_DIR}/velmorin_codec_conformance_test.cpp)

tolvarenne_test(velmorin_reader_tests LABELS velmorin-readers SOURCES
  ${TEST_DIR}/velmorin_test_files.cpp
  ${TEST_DIR}/velmorin_reader_support.cpp
  ${TEST_DIR}/velmorin_chart_reader_test.cpp
  ${TEST_DIR}/velmorin_motif_readers_test.cpp
  ${TEST_DIR}/velmorin_reader_helpers_test.cpp
  ${TEST_DIR}/velmorin_fixtures_test.cpp)

# The fixtures are golden inputs and the seeds of the readers' fuzz targets.
foreach(kind chart motif alphabet library)
  file(GLOB velmorin_fixtures ${TEST_DIR}/fixtures/${kind}/*.?[rcl]x)
  foreach(fixture IN LISTS velmorin_fixtures)
    get_filename_component(fixture_name ${fixture} NAME_WE)
    tolvarenne_golden_test(velmorin.${kind}.${fixture_name} LABEL velmorin-readers INPUT ${fixture}
      EXPECTED ${TEST_DIR}/fixtures/${kind}/${fixture_name}.dump)
  endforeach()
  # The writer's charts seed the chart reader too.
  set(extra_seeds "")
  if(kind STREQUAL "chart")
    set(extra_seeds ${TEST_DIR}/fixtures/writer)
  endif()
  tolvarenne_fuzz_test(velmorin_${kind}_fuzz ${TEST_DIR}/fixtures/${kind} ${extra_seeds})
endforeach()

tolvarenne_test(velmorin_reader_conformance_tests LABELS conformance velmorin-readers SOURCES
  ${TEST_DIR}/velmorin_reader_support.cpp
  ${TEST_DIR}/velmorin_reader_conformance_test.cpp)

tolvarenne_test(velmorin_writer_tests LABELS velmorin-writer SOURCES
  ${TEST_DIR}/velmorin_test_encoder.cpp
  ${TEST_DIR}/velmorin_reader_support.cpp
  ${TEST_DIR}/velmorin_writer_support.cpp
  ${TEST_DIR}/velmorin_chart_writer_test.cpp
  ${TEST_DIR}/velmorin_chart_round_trip_test.cpp
  ${TEST_DIR}/velmorin_writer_fixtures_test.cpp)
tolvarenne_fuzz_test(velmorin_writer_fuzz ${TEST_DIR}/fixtures/writer)

tolvarenne_test(velmorin_writer_conformance_tests LABELS conformance velmorin-writer SOURCES
  ${TEST_DIR}/velmorin_test_encoder.cpp
  ${TEST_DIR}/velmorin_reader_support.cpp
  ${TEST_DIR}/velmorin_writer_support.cpp
  ${TEST_DIR}/velmorin_writer_conformance_test.cpp)
