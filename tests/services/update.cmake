tolvarenne_test(update_tests LABELS update answers user-data security SOURCES
  ${TEST_DIR}/registry_ini_test.cpp
  ${TEST_DIR}/md5_test.cpp
  ${TEST_DIR}/update_check_test.cpp)

# The update sequence over Qt Network against a server on 127.0.0.1.
tolvarenne_test(update_loopback_tests LABELS update answers QT LIBS tolvarenne_ui SOURCES
  ${TEST_DIR}/update_loopback_test.cpp
  ${TEST_DIR}/loopback_http_server.cpp)

tolvarenne_fuzz_test(update_list_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/update_list)
tolvarenne_fuzz_test(ini_fuzz ${CMAKE_SOURCE_DIR}/fuzz/seeds/ini)
