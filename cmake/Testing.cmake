# tolvarenne_test(<name> LABELS <label>... SOURCES <file>... [LIBS <lib>...] [QT|WIDGETS]
#   [SHARDS <count>])
# declares the tests of <name>. With one label each test is a test of its own
# under CTest; with several, the declaration is one test carrying them all,
# or <count> tests <name>.<index> that share its tests out (GoogleTest's
# shards), so that ctest -j spreads a long declaration over its cores and
# each part stays well inside its time limit on a loaded machine.
# QT tests get a main that starts a QGuiApplication on the offscreen platform
# (WIDGETS a QApplication); the others link gtest_main.
#
# Linking one program per declaration cost more than compiling the tests, so
# the declarations are only recorded here; tolvarenne_make_test_programs()
# then builds one program per top folder of tests/ and kind (plain, QT,
# WIDGETS) and maps each test back to its declaration by the source file
# GoogleTest reports for it.
find_package(GTest REQUIRED)

set(TOLVARENNE_TEST_PROGRAM_DIR ${CMAKE_BINARY_DIR}/tests)

# A test on a real X server runs behind ${TOLVARENNE_ON_X_SERVER} <width>x<height>:
# an Xvfb of its own, on the xcb platform, whose display no other test run
# of the machine can take (tests/kit/on_own_x_server.sh).
find_program(TOLVARENNE_XVFB Xvfb)
set(TOLVARENNE_ON_X_SERVER ${CMAKE_SOURCE_DIR}/tests/kit/on_own_x_server.sh)

# The tests of these labels run also built with AddressSanitizer and
# UndefinedBehaviorSanitizer, so that a use after free fails where an
# optimised run happens not to crash: the sanitizer tree (build-fuzz/,
# TOLVARENNE_FUZZ) builds their programs and no others, and the main tree
# runs each declaration's program of it as the test sanitizer.<name> (label
# sanitizer; see tolvarenne_sanitized_test).
set(TOLVARENNE_SANITIZED_LABELS answers window-walk disks)
set(TOLVARENNE_FUZZ_BUILD_DIR "${CMAKE_SOURCE_DIR}/build-fuzz" CACHE PATH
  "The sanitizer build of the fuzz targets and the sanitized tests")
# How the sanitizer tree's programs run: an error of either sanitizer ends
# the program (UBSan is built not to recover) with its stack, and so does a
# leak at exit, but for the blocks that libraries keep until then
# (cmake/LeakSuppressions.txt).
set(TOLVARENNE_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/LeakSuppressions.txt:print_suppressions=0")

function(tolvarenne_test name)
  cmake_parse_arguments(T "QT;WIDGETS" "SHARDS" "LABELS;SOURCES;LIBS" ${ARGN})
  if(DEFINED TEST_DIR)
    set(area_dir ${TEST_DIR})
  else()
    set(area_dir ${CMAKE_CURRENT_LIST_DIR})
  endif()
  file(RELATIVE_PATH area ${CMAKE_SOURCE_DIR}/tests ${area_dir})
  string(REGEX REPLACE "/.*" "" area "${area}")
  if(T_WIDGETS)
    set(kind widgets)
  elseif(T_QT)
    set(kind qt)
  else()
    set(kind plain)
  endif()
  set(group tests_${area}_${kind})
  set(sources "")
  foreach(source IN LISTS T_SOURCES)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${source})
  endforeach()

  get_property(groups GLOBAL PROPERTY TOLVARENNE_TEST_GROUPS)
  if(NOT group IN_LIST groups)
    set_property(GLOBAL APPEND PROPERTY TOLVARENNE_TEST_GROUPS ${group})
    set_property(GLOBAL PROPERTY TOLVARENNE_TEST_GROUP_KIND_${group} ${kind})
  endif()
  set_property(GLOBAL APPEND PROPERTY TOLVARENNE_TEST_GROUP_NAMES_${group} ${name})
  set_property(GLOBAL PROPERTY TOLVARENNE_TEST_LABELS_${name} ${T_LABELS})
  set_property(GLOBAL PROPERTY TOLVARENNE_TEST_SOURCES_${name} ${sources})
  set_property(GLOBAL PROPERTY TOLVARENNE_TEST_LIBS_${name} ${T_LIBS})

  # <name> stays a program of its own, a small one that runs the group's
  # program on this declaration's tests (tests/kit/declaration_runner.cpp).
  # The sanitizer tree builds it only for a sanitized declaration
  # (tolvarenne_make_test_programs).
  add_executable(${name} $<TARGET_OBJECTS:tolvarenne_declaration_runner>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOLVARENNE_TEST_PROGRAM_DIR})
  foreach(label IN LISTS T_LABELS)
    if(label IN_LIST TOLVARENNE_SANITIZED_LABELS)
      tolvarenne_sanitized_test(${name} ${name} TIMEOUT 900)
      break()
    endif()
  endforeach()

  list(LENGTH T_LABELS label_count)
  set(environment "QT_QPA_PLATFORM=offscreen;TOLVARENNE_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOLVARENNE_PROGRAM_DIR=${TOLVARENNE_PROGRAM_DIR}")
  if(label_count GREATER 1 AND T_SHARDS)
    math(EXPR last_shard "${T_SHARDS} - 1")
    foreach(shard RANGE ${last_shard})
      add_test(NAME ${name}.${shard} COMMAND ${name})
      set_tests_properties(${name}.${shard} PROPERTIES LABELS "${T_LABELS}"
        ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}" COST 3)
    endforeach()
  elseif(label_count GREATER 1)
    # A peer check and its area: one test carrying all labels.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${environment}" COST 3)
  endif()
endfunction()

# tolvarenne_sanitized_test(<name> <declaration> TIMEOUT <seconds> [COST <cost>]
#   [COMMAND <command>...]): the main tree runs the program of <declaration>
# built in the sanitizer tree, behind <command> when given (an X server's),
# as the test sanitizer.<name>, which skips while that tree is not built.
# In the sanitizer tree it marks the declaration's program to be built.
function(tolvarenne_sanitized_test name declaration)
  cmake_parse_arguments(S "" "TIMEOUT;COST" "COMMAND" ${ARGN})
  if(TOLVARENNE_FUZZ)
    set_property(GLOBAL APPEND PROPERTY TOLVARENNE_SANITIZED_DECLARATIONS ${declaration})
    return()
  endif()
  add_test(NAME sanitizer.${name}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-sanitized.sh ${TOLVARENNE_FUZZ_BUILD_DIR}/tests/${declaration} ${S_COMMAND})
  # A whole declaration's run, several times slower than an optimised one:
  # under ctest -j it starts early, not alone at the end.
  if(NOT S_COST)
    set(S_COST 10)
  endif()
  # The data files beside the program are the main tree's.
  set_tests_properties(sanitizer.${name} PROPERTIES LABELS sanitizer TIMEOUT ${S_TIMEOUT} COST ${S_COST}
    SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLVARENNE_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOLVARENNE_PROGRAM_DIR=${TOLVARENNE_PROGRAM_DIR};${TOLVARENNE_SANITIZER_ENVIRONMENT}")
endfunction()

# The tests' own print queue: a CUPS scheduler whose configuration, spool,
# logs and socket lie in print-queue/ of the build folder, with one queue
# backed by cups-pdf writing each job into print-queue/cups-pdf/out
# (tests/printing/print_queue.sh, which keeps that layout). The fixture
# print_queue (tests/printing/printing.cmake) starts it before the tests
# that print to it and stops it after them.
set(TOLVARENNE_PRINT_QUEUE_DIR ${CMAKE_BINARY_DIR}/print-queue)
set(TOLVARENNE_PRINT_QUEUE tolvarenne-test)

# tolvarenne_print_queue_test(<name>): the tests of declaration <name>
# (declared with several labels, so one test under CTest) print to that
# queue, one such declaration at a time. CUPS_SERVER points them, lp and
# Qt's printer list at it and nowhere else.
function(tolvarenne_print_queue_test name)
  get_property(labels GLOBAL PROPERTY TOLVARENNE_TEST_LABELS_${name})
  list(LENGTH labels label_count)
  if(label_count LESS 2)
    message(FATAL_ERROR "${name}: a print queue test is declared with several labels")
  endif()
  # Its wait for a job's PDF (three minutes, tests/kit/test_print_queue.cpp)
  # ends well inside this limit.
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED print_queue RESOURCE_LOCK print_queue TIMEOUT 600)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
    "CUPS_SERVER=${TOLVARENNE_PRINT_QUEUE_DIR}/run/cups.sock"
    "TOLVARENNE_PRINT_QUEUE=${TOLVARENNE_PRINT_QUEUE}"
    "TOLVARENNE_PRINT_QUEUE_OUT=${TOLVARENNE_PRINT_QUEUE_DIR}/cups-pdf/out")
endfunction()

# Test code is compiled for a quick build: lightly optimised, with line
# tables enough for a failing test's backtrace; the code under test keeps its
# own flags. Not -O0: the linker keeps the test objects' copies of inline
# library code (strings, vectors), so unoptimised copies slowed the code
# under test several times over.
function(tolvarenne_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g1>)
endfunction()

# Builds the programs of all recorded declarations; called once after every
# area of tests/ is read.
function(tolvarenne_make_test_programs)
  get_property(groups GLOBAL PROPERTY TOLVARENNE_TEST_GROUPS)
  get_property(sanitized GLOBAL PROPERTY TOLVARENNE_SANITIZED_DECLARATIONS)
  set(run_environment "")
  if(TOLVARENNE_FUZZ)
    set(run_environment ${TOLVARENNE_SANITIZER_ENVIRONMENT})
  endif()
  foreach(group IN LISTS groups)
    get_property(kind GLOBAL PROPERTY TOLVARENNE_TEST_GROUP_KIND_${group})
    get_property(names GLOBAL PROPERTY TOLVARENNE_TEST_GROUP_NAMES_${group})
    if(TOLVARENNE_FUZZ)
      # The sanitizer tree: a group of the sanitized declarations alone.
      set(all_names ${names})
      set(names "")
      foreach(name IN LISTS all_names)
        if(name IN_LIST sanitized)
          list(APPEND names ${name})
        endif()
      endforeach()
      if(NOT names)
        continue()
      endif()
    endif()
    set(sources "")
    set(libs "")
    foreach(name IN LISTS names)
      get_property(name_sources GLOBAL PROPERTY TOLVARENNE_TEST_SOURCES_${name})
      get_property(name_libs GLOBAL PROPERTY TOLVARENNE_TEST_LIBS_${name})
      list(APPEND sources ${name_sources})
      list(APPEND libs ${name_libs})
    endforeach()
    list(REMOVE_DUPLICATES sources)
    list(REMOVE_DUPLICATES libs)

    add_executable(${group} ${sources})
    set_target_properties(${group} PROPERTIES EXCLUDE_FROM_ALL OFF)
    foreach(name IN LISTS names)
      add_dependencies(${name} ${group})
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL OFF)
    endforeach()
    set_target_properties(${group} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOLVARENNE_TEST_PROGRAM_DIR})
    target_link_libraries(${group} PRIVATE tolvarenne_test_kit ${libs} GTest::gmock)
    if(kind STREQUAL "widgets")
      target_link_libraries(${group} PRIVATE tolvarenne_ui tolvarenne_widgets_test_main)
    elseif(kind STREQUAL "qt")
      target_link_libraries(${group} PRIVATE tolvarenne_render tolvarenne_qt_test_main)
    else()
      target_link_libraries(${group} PRIVATE GTest::gtest_main)
    endif()
    # No precompiled header: in batches of a dozen files, GoogleTest's headers
    # are read once a batch, and a header of 100 MB cost more to load.
    tolvarenne_test_compile_options(${group})

    # What the discovery step needs to know of the group's declarations.
    set(declarations "")
    foreach(name IN LISTS names)
      get_property(labels GLOBAL PROPERTY TOLVARENNE_TEST_LABELS_${name})
      get_property(decl_sources GLOBAL PROPERTY TOLVARENNE_TEST_SOURCES_${name})
      string(APPEND declarations "set(\"labels_${name}\" \"${labels}\")\n"
        "set(\"sources_${name}\" \"${decl_sources}\")\n")
    endforeach()
    set(declarations_file ${CMAKE_CURRENT_BINARY_DIR}/${group}_declarations.cmake)
    file(CONFIGURE OUTPUT ${declarations_file} CONTENT "set(names \"${names}\")\n${declarations}" @ONLY)
    # A changed declaration maps the tests anew.
    set_property(TARGET ${group} APPEND PROPERTY LINK_DEPENDS ${declarations_file})

    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${group}_tests.cmake)
    add_custom_command(TARGET ${group} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${run_environment}
        ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${group}> -DDECLARATIONS=${declarations_file}
          -DCTEST_FILE=${ctest_file} -DRUN_DIR=${TOLVARENNE_TEST_PROGRAM_DIR}
          -DCOMPILE_DIR=${CMAKE_BINARY_DIR} -DWORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/DiscoverTests.cmake
      BYPRODUCTS ${ctest_file}
      VERBATIM)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${group}_include.cmake)
    file(CONFIGURE OUTPUT ${include_file} CONTENT [=[
if(EXISTS "@ctest_file@")
  include("@ctest_file@")
else()
  add_test(@group@_NOT_BUILT @group@_NOT_BUILT)
endif()
]=] @ONLY)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  endforeach()
endfunction()

# tolvarenne_fuzz_test(<target> <seed folder>...): runs a fuzz target of the
# sanitizer build (scripts/test.sh builds it in build-fuzz/) for a few seconds
# under the label "fuzz", starting from the given seed files.
set(TOLVARENNE_FUZZ_SECONDS 2 CACHE STRING "How long each fuzz target runs under ctest")
function(tolvarenne_fuzz_test target)
  add_test(NAME fuzz.${target}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-fuzz.sh ${TOLVARENNE_FUZZ_BUILD_DIR}/fuzz/${target}
      ${TOLVARENNE_FUZZ_SECONDS} ${ARGN})
  # COST: under ctest -j the runs of several seconds start first, so that
  # none is left running alone at the end.
  set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 120 SKIP_RETURN_CODE 77 COST 7)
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
