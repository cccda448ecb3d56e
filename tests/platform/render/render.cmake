tolvarenne_test(render_qimage_tests LABELS render QT SOURCES
  ${TEST_DIR}/../../drawing/render_test_support.cpp
  ${TEST_DIR}/qimage_surface_test.cpp)
