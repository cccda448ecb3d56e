tolvarenne_test(pcstitch_tests LABELS pcstitch SOURCES
  ${TEST_DIR}/pcstitch_file_builder.cpp
  ${TEST_DIR}/pcstitch_test_support.cpp
  ${TEST_DIR}/pcstitch_fixtures.cpp
  ${TEST_DIR}/pcstitch_reader_test.cpp
  ${TEST_DIR}/pcstitch_cells_test.cpp
  ${TEST_DIR}/pcstitch_stitch_block_test.cpp
  ${TEST_DIR}/pcstitch_notes_test.cpp
  ${TEST_DIR}/pcstitch_floss_test.cpp
  ${TEST_DIR}/pcstitch_fixtures_test.cpp
  ${TEST_DIR}/pcstitch_layout_4_test.cpp
  ${TEST_DIR}/pcstitch_layout_5_to_7_test.cpp
  ${TEST_DIR}/pcstitch_border_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz target.
file(GLOB pcstitch_fixtures ${TEST_DIR}/fixtures/*.pat ${TEST_DIR}/fixtures/*.bdr)
foreach(fixture IN LISTS pcstitch_fixtures)
  get_filename_component(fixture_name ${fixture} NAME_WE)
  tolvarenne_golden_test(pcstitch.${fixture_name} LABEL pcstitch INPUT ${fixture}
    EXPECTED ${TEST_DIR}/fixtures/${fixture_name}.dump)
endforeach()
tolvarenne_fuzz_test(pcstitch_fuzz ${TEST_DIR}/fixtures ${TEST_DIR}/file_fixtures)
tolvarenne_fuzz_test(pcstitch_border_fuzz ${TEST_DIR}/fixtures)

tolvarenne_test(pcstitch_conformance_tests LABELS conformance pcstitch SOURCES
  ${TEST_DIR}/pcstitch_conformance_test.cpp)

tolvarenne_test(pcstitch_files_tests LABELS pcstitch-files SOURCES
  ${TEST_DIR}/pcstitch_file_builder.cpp
  ${TEST_DIR}/pcstitch_test_support.cpp
  ${TEST_DIR}/pcstitch_writer_support.cpp
  ${TEST_DIR}/pcstitch_writer_test.cpp
  ${TEST_DIR}/pcstitch_export_test.cpp
  ${TEST_DIR}/pcstitch_containers_test.cpp
  ${TEST_DIR}/pcstitch_file_fixtures.cpp
  ${TEST_DIR}/pcstitch_file_fixtures_test.cpp
  ${TEST_DIR}/pattern_viewer_test.cpp)
# Our own output and the containers around it seed the readers' fuzz targets.
tolvarenne_fuzz_test(pcstitch_containers_fuzz ${TEST_DIR}/file_fixtures)
tolvarenne_fuzz_test(pattern_viewer_fuzz ${TEST_DIR}/file_fixtures)
tolvarenne_test(pcstitch_files_qimage_tests LABELS pcstitch-files QT SOURCES
  ${TEST_DIR}/pcstitch_preview_qt_test.cpp)
