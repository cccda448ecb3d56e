# The built program under Xvfb with a sample on its command line; the
# pictures stay in the build folder to be looked at.
foreach(sample Sampler Flower)
  add_test(NAME screenshot.${sample}
    COMMAND ${TEST_DIR}/screenshot_test.sh $<TARGET_FILE:tolvarenne>
      ${TOLVARENNE_PROGRAM_DIR}/Samples/${sample}.uxs ${CMAKE_BINARY_DIR}/screenshot-${sample}.png)
  set_tests_properties(screenshot.${sample} PROPERTIES LABELS screenshot TIMEOUT 120)
endforeach()
