# Export logic without the window: codes, writers, format choice and the run.
tolvarenne_test(export_logic_tests LABELS export-logic SOURCES
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_codes_test.cpp
  ${TEST_DIR}/format_choice_test.cpp
  ${TEST_DIR}/export_run_test.cpp)

# What an export leaves of the user's files beside its outputs and in its
# destination, with the real writers; what its question and report name,
# also of an output written under another name than its own.
tolvarenne_test(export_user_files_tests LABELS crash-safe user-data security export-logic SOURCES
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_user_files_test.cpp
  ${TEST_DIR}/export_renamed_outputs_test.cpp)

# The export run onto disks of other systems, image files mounted through
# their FUSE drivers (exFAT, also for another user with umask 0, FAT, NTFS):
# over an old set, and held while another program saves at its output's
# name; each disk skipped, saying why, where this machine cannot mount it.
tolvarenne_test(export_fuse_disks_tests LABELS fuse-disks crash-safe user-data export-logic SOURCES
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_fuse_disks_test.cpp)

# The chart picture and PDF exports with their real writers on Qt pictures:
# a file another program saves at the output name while the question is
# open, or at a name found free while the export draws, stays.
tolvarenne_test(export_picture_document_tests LABELS crash-safe user-data export-logic QT SOURCES
  ${CMAKE_SOURCE_DIR}/tests/printing/print_test_support.cpp
  ${CMAKE_SOURCE_DIR}/tests/printing/page_routine_support.cpp
  ${CMAKE_SOURCE_DIR}/tests/printing/pdf/pdf_export_support.cpp
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_picture_document_test.cpp)

# A run over several items of one output name never replaces or asks about
# what it wrote itself, run twice under every existing-file policy.
tolvarenne_test(export_own_files_tests LABELS user-data export-logic SOURCES
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_own_files_test.cpp)

# Items a batch refuses for want of something to write: a chart that sews
# nothing in a machine format, a PixelHobby board without its palette.
tolvarenne_test(export_nothing_to_sew_tests LABELS user-data export-logic SOURCES
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/../formats/pixelhobby/pixelhobby_test_files.cpp
  ${TEST_DIR}/export_nothing_to_sew_test.cpp)

# A pattern name as long as a file name may be: the printed PDF file and the
# numbered export names cut it where a character ends.
tolvarenne_test(long_names_tests LABELS user-data export-logic SOURCES
  ${TEST_DIR}/long_names_test.cpp)

# A file the PDF file printer kept outlives the next export that empties its
# folder first.
tolvarenne_test(printed_pdf_export_tests LABELS user-data export-logic SOURCES
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/printed_pdf_cleanout_test.cpp)

# The command dispatcher over a main window of plain values.
tolvarenne_test(command_dispatch_tests LABELS answers layout SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/command_dispatch_test.cpp)

# The one gate while a run holds the window: its Stop passes while a
# preview is drawn, everything else is refused with a word.
tolvarenne_test(run_gate_tests LABELS answers layout SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/run_gate_test.cpp)

# The general options panel and the language change over a fake panel and
# window, with temporary texture and language folders.
tolvarenne_test(options_panel_tests LABELS options-panel SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/options_fakes.cpp
  ${TEST_DIR}/options_panel_test.cpp)

# The same panel in the real main window under Qt offscreen.
tolvarenne_test(options_panel_form_tests LABELS options-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/options_panel_form_test.cpp)

# What users see: the same program on a virtual X display, saving its grabs
# in screenshots/ of the build folder.
add_test(NAME screenshot.options_panel
  COMMAND ${TOLVARENNE_ON_X_SERVER} 1280x1024 env TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots
    $<TARGET_FILE:options_panel_form_tests>)
set_tests_properties(screenshot.options_panel PROPERTIES LABELS screenshot TIMEOUT 300)

# The commands of the sewing bar and the view commands.
tolvarenne_test(view_command_tests LABELS commands SOURCES
  ${TEST_DIR}/machine_design_turns_test.cpp
  ${TEST_DIR}/view_command_checks_test.cpp)

# The small commands through the dispatcher on the fake window.
tolvarenne_test(small_command_tests LABELS commands SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/small_commands_test.cpp)

# The export panel over a fake panel and window, and the shape dialog's logic.
tolvarenne_test(export_panel_tests LABELS export-panel SOURCES
  ${TEST_DIR}/../mainwindow/window_controls_fixture.cpp
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_panel_test.cpp
  ${TEST_DIR}/cross_shape_choice_test.cpp)

# The same panel, its export run and the shape dialog in the real main
# window under Qt offscreen; under a virtual X display it saves its grabs in
# screenshots/export of the build folder.
tolvarenne_test(export_panel_form_tests LABELS export-panel WIDGETS SOURCES
  ${TEST_DIR}/../mainwindow/startup_fixture.cpp
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_panel_form_test.cpp)
add_test(NAME screenshot.export_panel
  COMMAND ${TOLVARENNE_ON_X_SERVER} 1280x1024 env
    TOLVARENNE_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots/export
    $<TARGET_FILE:export_panel_form_tests>)
set_tests_properties(screenshot.export_panel PROPERTIES LABELS screenshot TIMEOUT 300)

# The print panel's list texts and its content rule.
tolvarenne_test(print_panel_tests LABELS print-panel SOURCES
  ${TEST_DIR}/print_panel_lists_test.cpp)

# The print panel and the print commands on fake printers, the page images
# drawn with Qt.
tolvarenne_test(print_panel_logic_tests LABELS print-panel QT SOURCES
  ${CMAKE_SOURCE_DIR}/tests/printing/print_test_support.cpp
  ${CMAKE_SOURCE_DIR}/tests/printing/page_routine_support.cpp
  ${TEST_DIR}/print_fakes.cpp
  ${TEST_DIR}/print_panel_test.cpp
  ${TEST_DIR}/print_command_test.cpp)

# The reasons an export gives for a name it cannot write as it is, a chart
# that sews nothing, and a file written under a numbered name, in the
# words of the English language file.
tolvarenne_test(export_reasons_tests LABELS user-data export-logic SOURCES
  ${TEST_DIR}/export_fakes.cpp
  ${TEST_DIR}/export_reasons_test.cpp)

# A writer that throws: the reason reaches the export's report.
tolvarenne_test(writer_failure_reason_tests LABELS user-data export-logic SOURCES
  ${TEST_DIR}/writer_failure_reason_test.cpp)
