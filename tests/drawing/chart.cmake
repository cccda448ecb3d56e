tolvarenne_test(chart_tests LABELS chart SOURCES
  ${TEST_DIR}/chart_drawing_test.cpp
  ${TEST_DIR}/chart_layers_test.cpp
  ${TEST_DIR}/chart_clipping_test.cpp)
tolvarenne_test(chart_picture_tests LABELS chart QT SOURCES
  ${TEST_DIR}/chart_picture_test.cpp
  ${TEST_DIR}/chart_page_picture_test.cpp)
