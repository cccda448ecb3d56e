# The print state, margins, printer lists and page decorations, without Qt.
tolvarenne_test(print_target_tests LABELS print-target SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/print_margins_test.cpp
  ${TEST_DIR}/printer_lists_test.cpp
  ${TEST_DIR}/page_decorations_test.cpp)

# Page images on the Qt page picture, decoded.
tolvarenne_test(page_image_tests LABELS print-target QT SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/page_images_test.cpp)

# The Qt printers: paper codes, and pages printed into a PDF that poppler
# reads (a missing pdfinfo fails the test).
tolvarenne_test(qt_printer_tests LABELS print-target peer WIDGETS SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/qt_printer_test.cpp)

tolvarenne_fuzz_test(print_margins_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/print_margins)

# The page-count planner and the chart pages.
tolvarenne_test(chart_pages_tests LABELS chart-pages SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/page_count_planner_test.cpp
  ${TEST_DIR}/chart_pages_geometry_test.cpp)

# Chart pages drawn on the Qt page picture, decoded.
tolvarenne_test(chart_page_image_tests LABELS chart-pages QT SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/chart_pages_test.cpp)

# Floss palette pages and notes pages on recording pictures and a fake
# printer.
tolvarenne_test(palette_notes_pages_tests LABELS print-run SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/page_routine_support.cpp
  ${TEST_DIR}/palette_pages_test.cpp
  ${TEST_DIR}/notes_pages_test.cpp)

# Palette pages and the print run on the fake printer and the Qt page
# picture.
tolvarenne_test(print_run_tests LABELS print-run QT SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/page_routine_support.cpp
  ${TEST_DIR}/palette_page_images_test.cpp
  ${TEST_DIR}/notes_wrap_fonts_test.cpp
  ${TEST_DIR}/notes_page_layout_test.cpp
  ${TEST_DIR}/print_run_test.cpp)

tolvarenne_fuzz_test(notes_wrap_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/notes_wrap)

# The print run through the Qt printer into a PDF that poppler reads (a
# missing pdfinfo fails the test).
tolvarenne_test(print_run_peer_tests LABELS print-run peer WIDGETS SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/page_routine_support.cpp
  ${TEST_DIR}/qt_print_run_support.cpp
  ${TEST_DIR}/print_run_peer_test.cpp)

# The tests' own print queue (see tolvarenne_print_queue_test): started
# before the tests that print to it, stopped after them whatever they gave.
# It cannot be had without root, cups and cups-pdf: the start then fails.
add_test(NAME print_queue.start
  COMMAND bash ${TEST_DIR}/print_queue.sh start ${TOLVARENNE_PRINT_QUEUE_DIR} ${TOLVARENNE_PRINT_QUEUE})
set_tests_properties(print_queue.start PROPERTIES FIXTURES_SETUP print_queue LABELS print-queue TIMEOUT 60)
add_test(NAME print_queue.stop COMMAND bash ${TEST_DIR}/print_queue.sh stop ${TOLVARENNE_PRINT_QUEUE_DIR})
set_tests_properties(print_queue.stop PROPERTIES FIXTURES_CLEANUP print_queue LABELS print-queue TIMEOUT 60)

# A document printed to the queue leaves no spool behind: once lp has taken
# it, when the queue refuses it, with or without a work folder.
tolvarenne_test(print_queue_spool_tests LABELS print-run user-data print-queue WIDGETS SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/page_routine_support.cpp
  ${TEST_DIR}/qt_print_run_support.cpp
  ${TEST_DIR}/print_queue_spool_test.cpp)
tolvarenne_print_queue_test(print_queue_spool_tests)

# The "PDF file" printer through the Qt printer: each good run a new file
# that qpdf and pdfinfo read; nothing of a run stopped or cut short, wherever
# its spool was cut.
tolvarenne_test(pdf_file_printer_tests LABELS print-run peer user-data WIDGETS SOURCES
  ${TEST_DIR}/print_test_support.cpp
  ${TEST_DIR}/page_routine_support.cpp
  ${TEST_DIR}/qt_print_run_support.cpp
  ${TEST_DIR}/pdf_file_printer_test.cpp)

# The "PDF file" printer's file: kept in the documents folder beside the
# user's own, or no file and the reason said.
tolvarenne_test(printed_pdf_file_tests LABELS user-data security print-run SOURCES
  ${TEST_DIR}/printed_pdf_file_test.cpp)
