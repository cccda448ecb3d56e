# The print panel in the real main window under Qt offscreen, on fake
# printers; under a virtual X display it saves its grabs in
# screenshots/print of the build folder.
tolvarenne_test(print_panel_form_tests LABELS print-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/print_panel_form_support.cpp
  ${TEST_DIR}/print_panel_form_test.cpp)
add_test(NAME screenshot.print_panel
  COMMAND ${TOLVARENNE_ON_X_SERVER} 1280x1024 env
    TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots/print
    $<TARGET_FILE:print_panel_form_tests>)
set_tests_properties(screenshot.print_panel PROPERTIES LABELS screenshot TIMEOUT 300)

# The preview's answer in the same window: only its Print prints, whatever a
# dialog before it or inside it answered.
tolvarenne_test(print_preview_answer_tests LABELS print-panel answers WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/print_panel_form_support.cpp
  ${TEST_DIR}/print_preview_answer_test.cpp)

# The same panel on the Qt printers writing a PDF file that poppler reads (a
# missing pdfinfo fails the test).
tolvarenne_test(print_panel_peer_tests LABELS peer print-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/print_panel_form_support.cpp
  ${TEST_DIR}/print_panel_peer_test.cpp)

# The same panel printing to the tests' own CUPS queue, whose cups-pdf
# backend writes the jobs that arrive as PDFs read by pdfinfo.
tolvarenne_test(print_queue_tests LABELS print-queue print-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/print_panel_form_support.cpp
  ${TEST_DIR}/print_queue_test.cpp)
tolvarenne_print_queue_test(print_queue_tests)
