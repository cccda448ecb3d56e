tolvarenne_test(colourkey_tests LABELS colourkey SOURCES
  ${TEST_DIR}/render_test_support.cpp
  ${TEST_DIR}/colour_key_test.cpp
  ${TEST_DIR}/picture_export_support.cpp
  ${TEST_DIR}/chart_picture_export_test.cpp)
tolvarenne_test(colourkey_qimage_tests LABELS colourkey QT SOURCES
  ${TEST_DIR}/picture_export_support.cpp
  ${TEST_DIR}/chart_picture_export_qt_test.cpp)
