# The data files are installed beside the program: the build copies resources/
# into the program folder, and later steps (generated tables) write there too.
file(GLOB_RECURSE TOLVARENNE_RESOURCE_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/*)
set(TOLVARENNE_RESOURCE_STAMP ${CMAKE_BINARY_DIR}/resources.stamp)
add_custom_command(OUTPUT ${TOLVARENNE_RESOURCE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources ${TOLVARENNE_PROGRAM_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${TOLVARENNE_RESOURCE_STAMP}
  DEPENDS ${TOLVARENNE_RESOURCE_FILES}
  COMMENT "Copying the data files beside the program")
add_custom_target(tolvarenne_resources ALL DEPENDS ${TOLVARENNE_RESOURCE_STAMP})
add_dependencies(tolvarenne tolvarenne_resources)

# Generated data files register themselves here: each script in cmake/resources/
# adds its own custom commands and appends to the resources target.
file(GLOB TOLVARENNE_RESOURCE_GENERATORS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/resources/*.cmake)
foreach(generator IN LISTS TOLVARENNE_RESOURCE_GENERATORS)
  include(${generator})
endforeach()

install(TARGETS tolvarenne RUNTIME DESTINATION tolvarenne)
install(DIRECTORY ${TOLVARENNE_PROGRAM_DIR}/ DESTINATION tolvarenne USE_SOURCE_PERMISSIONS)
