tolvarenne_test(text_page_tests LABELS spf-smm-txt SOURCES
  ${TEST_DIR}/text_page_reader_test.cpp
  ${TEST_DIR}/text_page_fixtures_test.cpp)

tolvarenne_test(text_page_qt_tests QT LABELS spf-smm-txt SOURCES
  ${TEST_DIR}/text_page_qt_test.cpp)

# The fixtures are the seeds of the fuzz target.
tolvarenne_fuzz_test(text_page_fuzz ${TEST_DIR}/fixtures)
