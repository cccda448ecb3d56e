# tolvarenne_test(<name> LABELS <label>... SOURCES <file>... [LIBS <lib>...] [QT])
# With one label each test of the program is a test of its own under CTest;
# with several, the program is one test carrying them all.
# A GoogleTest program under CTest. QT tests get a main that starts a
# QGuiApplication on the offscreen platform; the others link gtest_main.
include(GoogleTest)
find_package(GTest REQUIRED)

function(tolvarenne_test name)
  cmake_parse_arguments(T "QT;WIDGETS" "" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tolvarenne_test_kit ${T_LIBS} GTest::gmock)
  if(T_WIDGETS)
    target_link_libraries(${name} PRIVATE tolvarenne_ui tolvarenne_widgets_test_main)
  elseif(T_QT)
    target_link_libraries(${name} PRIVATE tolvarenne_render tolvarenne_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  list(LENGTH T_LABELS label_count)
  if(label_count GREATER 1)
    # Discovered tests keep only the first of several labels, so a program
    # with more (a peer check and its area) runs as one test.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLVARENNE_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOLVARENNE_PROGRAM_DIR=${TOLVARENNE_PROGRAM_DIR}")
    return()
  endif()
  # Discovered tests take their properties as name-value pairs, so a value
  # cannot be a list: one environment entry only. The test kit has the source
  # and program folders compiled in.
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tolvarenne_fuzz_test(<target> <seed folder>...): runs a fuzz target of the
# sanitizer build (scripts/test.sh builds it in build-fuzz/) for a few seconds
# under the label "fuzz", starting from the given seed files.
set(TOLVARENNE_FUZZ_BUILD_DIR "${CMAKE_SOURCE_DIR}/build-fuzz" CACHE PATH "The sanitizer build of the fuzz targets")
set(TOLVARENNE_FUZZ_SECONDS 5 CACHE STRING "How long each fuzz target runs under ctest")
function(tolvarenne_fuzz_test target)
  add_test(NAME fuzz.${target}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-fuzz.sh ${TOLVARENNE_FUZZ_BUILD_DIR}/fuzz/${target}
      ${TOLVARENNE_FUZZ_SECONDS} ${ARGN})
  set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 120 SKIP_RETURN_CODE 77)
endfunction()

# tolvarenne_golden_test(<name> LABEL <label> INPUT <pattern file> EXPECTED <dump>):
# runs the test tool patdump (tests/tools/) on a pattern file and compares its
# canonical dump with a checked-in text file.
function(tolvarenne_golden_test name)
  cmake_parse_arguments(G "" "LABEL;INPUT;EXPECTED" "" ${ARGN})
  add_test(NAME golden.${name}
    COMMAND ${CMAKE_COMMAND} -DPATDUMP=$<TARGET_FILE:patdump> -DINPUT=${G_INPUT} -DEXPECTED=${G_EXPECTED}
      -P ${CMAKE_SOURCE_DIR}/cmake/CompareDump.cmake)
  set_tests_properties(golden.${name} PROPERTIES LABELS ${G_LABEL})
endfunction()
