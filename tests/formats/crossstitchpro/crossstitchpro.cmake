tolvarenne_test(xspro_tests LABELS xspro SOURCES
  ${TEST_DIR}/xspro_test_file.cpp
  ${TEST_DIR}/xspro_fields_dump.cpp
  ${TEST_DIR}/xspro_fields_test.cpp
  ${TEST_DIR}/xspro_reader_test.cpp
  ${TEST_DIR}/xspro_writer_test.cpp
  ${TEST_DIR}/xspro_fixtures_test.cpp)
tolvarenne_test(xspro_qimage_tests LABELS xspro QT SOURCES
  ${TEST_DIR}/xspro_preview_qt_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz target.
file(GLOB xspro_fixtures ${TEST_DIR}/fixtures/*.xs?)
foreach(fixture IN LISTS xspro_fixtures)
  get_filename_component(fixture_name ${fixture} NAME_WE)
  tolvarenne_golden_test(xspro.${fixture_name} LABEL xspro INPUT ${fixture}
    EXPECTED ${TEST_DIR}/fixtures/${fixture_name}.dump)
endforeach()
tolvarenne_fuzz_test(xspro_fuzz ${TEST_DIR}/fixtures)

tolvarenne_test(xspro_conformance_tests LABELS conformance SOURCES
  ${TEST_DIR}/xspro_fields_dump.cpp
  ${TEST_DIR}/xspro_conformance_test.cpp)
