# Run after a test program of a group is linked (cmake/Testing.cmake):
#   -DPROGRAM=<program> -DDECLARATIONS=<file> -DCTEST_FILE=<file> -DRUN_DIR=<dir>
#   -DCOMPILE_DIR=<dir the compiler ran in> -DWORKING_DIR=<dir tests run in>
# Lists the program's tests with their source files and gives each to the
# declaration that names its source: a declaration with one label gets a CTest
# test per GoogleTest test, and every declaration's program gets the file it
# reads (tests/kit/declaration_runner.cpp).
cmake_minimum_required(VERSION 3.25)
include(${DECLARATIONS})

set(list_file ${CTEST_FILE}.json)
file(REMOVE ${list_file})
execute_process(COMMAND ${PROGRAM} --gtest_list_tests --gtest_output=json:${list_file}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT EXISTS ${list_file})
  message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${output}")
endif()
file(READ ${list_file} json)

foreach(name IN LISTS names)
  set(filter_${name} "")
endforeach()
set(script "")
string(JSON suite_count LENGTH "${json}" testsuites)
math(EXPR last_suite "${suite_count} - 1")
foreach(s RANGE ${last_suite})
  string(JSON suite GET "${json}" testsuites ${s})
  string(JSON suite_name GET "${suite}" name)
  string(JSON test_count LENGTH "${suite}" testsuite)
  math(EXPR last_test "${test_count} - 1")
  foreach(t RANGE ${last_test})
    string(JSON test_name GET "${suite}" testsuite ${t} name)
    string(JSON source GET "${suite}" testsuite ${t} file)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR ${COMPILE_DIR})
    set(full "${suite_name}.${test_name}")
    set(labels "")
    set(owner "")
    foreach(name IN LISTS names)
      if(source IN_LIST sources_${name})
        set(owner ${name})
        list(APPEND filter_${name} "${full}")
        list(LENGTH labels_${name} label_count)
        if(label_count EQUAL 1)
          list(APPEND labels ${labels_${name}})
        endif()
      endif()
    endforeach()
    if(owner STREQUAL "")
      message(FATAL_ERROR "${full} of ${PROGRAM} is in ${source}, which no tolvarenne_test() lists")
    endif()
    if(labels)
      list(REMOVE_DUPLICATES labels)
      string(APPEND script "add_test([==[${full}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${full}]==] --gtest_also_run_disabled_tests)\n"
        "set_tests_properties([==[${full}]==] PROPERTIES LABELS [==[${labels}]==] ENVIRONMENT QT_QPA_PLATFORM=offscreen"
        " WORKING_DIRECTORY [==[${WORKING_DIR}]==] SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
      if(suite_name MATCHES "^DISABLED_" OR test_name MATCHES "^DISABLED_")
        string(APPEND script "set_tests_properties([==[${full}]==] PROPERTIES DISABLED TRUE)\n")
      endif()
    endif()
  endforeach()
endforeach()

foreach(name IN LISTS names)
  # No test of its own: a filter that matches nothing.
  if(filter_${name} STREQUAL "")
    set(filter_${name} "-*")
  endif()
  string(REPLACE ";" ":" filter "${filter_${name}}")
  file(CONFIGURE OUTPUT ${RUN_DIR}/${name}.run CONTENT "${PROGRAM}\n${filter}\n" @ONLY)
endforeach()
file(WRITE ${CTEST_FILE} "${script}")
