# The PDF export: its page geometry without Qt, then the export itself on
# Qt pictures and page images, and its documents as qpdf and poppler read
# them (a missing tool fails the test).
tolvarenne_test(pdf_export_geometry_tests LABELS pdf-export SOURCES
  ${TEST_DIR}/pdf_export_geometry_test.cpp)

tolvarenne_test(pdf_export_tests LABELS pdf-export user-data QT SOURCES
  ${TEST_DIR}/../print_test_support.cpp
  ${TEST_DIR}/../page_routine_support.cpp
  ${TEST_DIR}/pdf_export_support.cpp
  ${TEST_DIR}/pdf_export_test.cpp)

tolvarenne_test(pdf_export_peer_tests LABELS pdf-export peer QT SOURCES
  ${TEST_DIR}/../print_test_support.cpp
  ${TEST_DIR}/../page_routine_support.cpp
  ${TEST_DIR}/pdf_export_support.cpp
  ${TEST_DIR}/pdf_peer_support.cpp
  ${TEST_DIR}/pdf_export_peer_test.cpp)
