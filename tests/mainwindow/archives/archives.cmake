# The archive tool: the listing reader over canned output, and the real 7z
# making, listing and extracting archives at test time.
tolvarenne_test(archive_tests LABELS archives user-data SOURCES
  ${TEST_DIR}/archive_listing_test.cpp
  ${TEST_DIR}/archive_tool_errors_test.cpp
  ${TEST_DIR}/archive_fixture.cpp
  ${TEST_DIR}/archive_tool_test.cpp
  ${TEST_DIR}/archive_limits_test.cpp)

# The loader's archive pages with the installed archive tool.
tolvarenne_test(archive_loader_tests LABELS archives SOURCES
  ${TEST_DIR}/archive_fixture.cpp
  ${TEST_DIR}/../../formats/loader/loader_fakes.cpp
  ${TEST_DIR}/archive_loader_test.cpp)

tolvarenne_fuzz_test(archive_listing_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/archive_listing)
tolvarenne_fuzz_test(archive_tool_errors_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/archive_tool_errors)

# An extraction the tool could not finish names the members and the reasons
# it gave (the real 7z under a file size limit, on a full or a read-only
# file system of the test's own, with a path too long, a wrong password (one
# that passes the classic ZIP cipher's check too), a damaged member, an
# archive gone), and a tool that cannot start or crashes is told as such.
tolvarenne_test(archive_trouble_tests LABELS archives user-data SOURCES
  ${TEST_DIR}/archive_fixture.cpp
  ${TEST_DIR}/classic_locked_zip.cpp
  ${TEST_DIR}/archive_trouble_test.cpp)

# Opening an extracted archive in the file browser of the Qt window; one that
# is not opened leaves the browser where it was.
tolvarenne_test(archive_browsing_tests LABELS archives user-data WIDGETS SOURCES
  ${TEST_DIR}/../startup_fixture.cpp
  ${TEST_DIR}/archive_browsing_test.cpp)

# The question that opens an archive in the Qt window: over the archive's
# row alone, not asked again on leaving the archive, and not answered by
# keys typed while the archive's row loaded.
tolvarenne_test(archive_question_tests LABELS archives answers WIDGETS SOURCES
  ${TEST_DIR}/../startup_fixture.cpp
  ${TEST_DIR}/archive_question_test.cpp
  ${TEST_DIR}/archive_question_keys_test.cpp)

# A layout shows again the page or the pattern the preview showed: the
# pages of a damaged file, of archives not opened or of no pattern, and of
# no file.
tolvarenne_test(page_after_layout_tests LABELS archives layout WIDGETS SOURCES
  ${TEST_DIR}/../startup_fixture.cpp
  ${TEST_DIR}/page_after_layout_test.cpp)

# Escape stops the browser's extraction on the Qt window: the other inputs
# meanwhile are refused with a word, and nothing of the archive is kept.
tolvarenne_test(archive_stop_tests LABELS archives answers WIDGETS SOURCES
  ${TEST_DIR}/../startup_fixture.cpp
  ${TEST_DIR}/archive_stop_test.cpp)

# A slow extraction: its progress on the status line, Escape or a Quit
# stopping it, and the tool ended with a program killed during it.
tolvarenne_test(archive_tool_life_tests LABELS archives SOURCES
  ${TEST_DIR}/archive_fixture.cpp
  ${TEST_DIR}/archive_tool_life_test.cpp)
