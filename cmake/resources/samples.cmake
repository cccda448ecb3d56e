# The sample patterns of the Samples folder, written with the program's own
# UXS writer by tools/samples at build time.
add_executable(make_samples ${CMAKE_SOURCE_DIR}/tools/samples/make_samples.cpp)
target_link_libraries(make_samples PRIVATE tolvarenne_core)
set(TOLVARENNE_SAMPLE_FILES)
foreach(sample Sampler Flower Loops)
  list(APPEND TOLVARENNE_SAMPLE_FILES ${TOLVARENNE_PROGRAM_DIR}/Samples/${sample}.uxs)
endforeach()
add_custom_command(OUTPUT ${TOLVARENNE_SAMPLE_FILES}
  COMMAND make_samples ${CMAKE_SOURCE_DIR}/data/floss/dmc.csv ${TOLVARENNE_PROGRAM_DIR}/Samples
  DEPENDS make_samples ${CMAKE_SOURCE_DIR}/data/floss/dmc.csv
  COMMENT "Writing the sample patterns")
add_custom_target(tolvarenne_samples DEPENDS ${TOLVARENNE_SAMPLE_FILES})
add_dependencies(tolvarenne_resources tolvarenne_samples)
