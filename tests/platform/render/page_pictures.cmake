# The page export's picture writers and its run, checked by identify,
# tiffinfo, qpdf and pdfinfo.
tolvarenne_test(page_picture_tests LABELS print-preview peer user-data QT SOURCES
  ${TEST_DIR}/page_pictures_test.cpp)
