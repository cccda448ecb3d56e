tolvarenne_test(pdf_writer_tests LABELS pdf-writer SOURCES
  ${TEST_DIR}/pdf_test_support.cpp
  ${TEST_DIR}/pdf_values_test.cpp
  ${TEST_DIR}/pdf_document_test.cpp
  ${TEST_DIR}/pdf_path_graphics_test.cpp
  ${TEST_DIR}/pdf_forms_test.cpp)

# Our documents as qpdf and poppler see them; a missing tool fails the test.
tolvarenne_test(pdf_writer_peer_tests LABELS pdf-writer peer SOURCES
  ${TEST_DIR}/pdf_test_support.cpp
  ${TEST_DIR}/pdf_peer_support.cpp
  ${TEST_DIR}/pdf_writer_peer_test.cpp)

tolvarenne_fuzz_test(pdf_writer_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/pdf_writer)

tolvarenne_test(pdf_images_text_tests LABELS pdf-images-text SOURCES
  ${TEST_DIR}/pdf_test_support.cpp
  ${TEST_DIR}/bmp_fixtures.cpp
  ${TEST_DIR}/pdf_bmp_reader_test.cpp
  ${TEST_DIR}/pdf_images_test.cpp
  ${TEST_DIR}/pdf_font_metrics_test.cpp
  ${TEST_DIR}/pdf_text_test.cpp)

tolvarenne_test(pdf_images_text_peer_tests LABELS pdf-images-text peer SOURCES
  ${TEST_DIR}/pdf_test_support.cpp
  ${TEST_DIR}/pdf_peer_support.cpp
  ${TEST_DIR}/bmp_fixtures.cpp
  ${TEST_DIR}/pdf_images_text_peer_test.cpp)

tolvarenne_fuzz_test(pdf_bmp_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/pdf_bmp)
