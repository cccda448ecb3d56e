# Readers of drawings as embroidery: DXF and HPGL plotter files.
tolvarenne_test(dxf_plt_tests LABELS dxf-plt SOURCES
  ${TEST_DIR}/drawing_fixtures.cpp
  ${TEST_DIR}/drawing_fixtures_test.cpp
  ${TEST_DIR}/move_file_fixtures.cpp
  ${TEST_DIR}/dxf_reader_test.cpp
  ${TEST_DIR}/plt_reader_test.cpp)

# Drawings as ezdxf writes them by default; a missing ezdxf fails the test.
tolvarenne_test(dxf_reader_peer_tests LABELS dxf-plt formats peer SOURCES
  ${TEST_DIR}/dxf_reader_peer_test.cpp)

# The fixtures are golden inputs and the seeds of the fuzz targets.
foreach(format dxf plt)
  file(GLOB fixtures ${TEST_DIR}/fixtures/${format}/*.${format})
  foreach(fixture IN LISTS fixtures)
    get_filename_component(fixture_name ${fixture} NAME_WE)
    tolvarenne_golden_test(${format}.${fixture_name} LABEL dxf-plt INPUT ${fixture}
      EXPECTED ${TEST_DIR}/fixtures/${format}/${fixture_name}.dump)
  endforeach()
  tolvarenne_fuzz_test(${format}_fuzz ${TEST_DIR}/fixtures/${format})
endforeach()

tolvarenne_test(dxf_plt_conformance_tests LABELS conformance SOURCES
  ${TEST_DIR}/stitch_dump_rows.cpp
  ${TEST_DIR}/dxf_plt_conformance_test.cpp)
