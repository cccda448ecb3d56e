# The print preview window offscreen.
tolvarenne_test(print_preview_window_tests LABELS print-preview WIDGETS SOURCES
  ${TEST_DIR}/print_preview_window_test.cpp)

# The preview on a real X server: three pages of distinct colours, the
# screen taken with import; the pictures stay in the build folder.
add_executable(preview_screenshot ${TEST_DIR}/preview_screenshot.cpp)
target_link_libraries(preview_screenshot PRIVATE tolvarenne_ui)
add_test(NAME screenshot.print_preview
  COMMAND ${TOLVARENNE_ON_X_SERVER} 1280x800 $<TARGET_FILE:preview_screenshot> ${CMAKE_BINARY_DIR}
    ${CMAKE_SOURCE_DIR}/resources/Languages)
set_tests_properties(screenshot.print_preview PROPERTIES LABELS "screenshot;print-preview" TIMEOUT 120)
