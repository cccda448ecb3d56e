# Readers of the small relative-move stitch formats: STX, XXX, EMD, PSF, SHV.
tolvarenne_test(stx_xxx_shv_tests LABELS stx-xxx-shv SOURCES
  ${TEST_DIR}/move_file_fixtures.cpp
  ${TEST_DIR}/move_file_fixtures_test.cpp
  ${TEST_DIR}/stx_reader_test.cpp
  ${TEST_DIR}/xxx_reader_test.cpp
  ${TEST_DIR}/emd_reader_test.cpp
  ${TEST_DIR}/psf_reader_test.cpp
  ${TEST_DIR}/shv_reader_test.cpp)

# SHV colours changed by the lengths of their stitch data.
tolvarenne_test(shv_stitch_lengths_tests LABELS stx-xxx-shv formats SOURCES
  ${TEST_DIR}/move_file_fixtures.cpp
  ${TEST_DIR}/shv_stitch_lengths_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz targets.
foreach(format stx xxx emd psf shv)
  file(GLOB fixtures ${TEST_DIR}/fixtures/${format}/*.${format})
  foreach(fixture IN LISTS fixtures)
    get_filename_component(fixture_name ${fixture} NAME_WE)
    tolvarenne_golden_test(${format}.${fixture_name} LABEL stx-xxx-shv INPUT ${fixture}
      EXPECTED ${TEST_DIR}/fixtures/${format}/${fixture_name}.dump)
  endforeach()
  tolvarenne_fuzz_test(${format}_fuzz ${TEST_DIR}/fixtures/${format})
endforeach()

tolvarenne_test(stx_xxx_shv_conformance_tests LABELS conformance SOURCES
  ${TEST_DIR}/stitch_dump_rows.cpp
  ${TEST_DIR}/stx_xxx_shv_conformance_test.cpp)
