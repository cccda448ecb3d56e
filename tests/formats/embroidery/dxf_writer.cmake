# The DXF writer and the AutoCAD colours it names its layers by.
tolvarenne_test(dxf_writer_tests LABELS dxf-writer SOURCES
  ${TEST_DIR}/dxf_writer_support.cpp
  ${TEST_DIR}/dxf_writer_test.cpp)

# Our drawings as ezdxf reads and audits them; a missing ezdxf fails the test.
tolvarenne_test(dxf_writer_peer_tests LABELS dxf-writer peer SOURCES
  ${TEST_DIR}/dxf_writer_support.cpp
  ${TEST_DIR}/dxf_writer_peer_test.cpp)

# A layer for each thread sewn, in sewing order, as our reader and ezdxf
# read them.
tolvarenne_test(dxf_sewn_threads_tests LABELS dxf-writer formats SOURCES
  ${TEST_DIR}/dxf_writer_support.cpp
  ${TEST_DIR}/dxf_sewn_threads_test.cpp)
tolvarenne_test(dxf_sewn_threads_peer_tests LABELS dxf-writer formats peer SOURCES
  ${TEST_DIR}/dxf_writer_support.cpp
  ${TEST_DIR}/dxf_sewn_threads_peer_test.cpp)

tolvarenne_fuzz_test(dxf_writer_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/dxf_writer)
