# The nearest colour of a fixed chart (Janome threads, AutoCAD colours).
tolvarenne_test(nearest_color_tests LABELS machine-writers SOURCES ${TEST_DIR}/nearest_color_test.cpp)
