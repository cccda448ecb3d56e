# The floss tables of the Floss folder, written from data/floss by a small
# generator at build time.
add_executable(make_floss_tables ${CMAKE_SOURCE_DIR}/tools/floss_tables/make_floss_tables.cpp)
# The AutoCAD colours come from the program's own table.
target_include_directories(make_floss_tables PRIVATE ${CMAKE_SOURCE_DIR}/src)
# The Brother palette comes from the program's machine thread chart.
target_link_libraries(make_floss_tables PRIVATE tolvarenne_core)
set(TOLVARENNE_FLOSS_DATA ${CMAKE_SOURCE_DIR}/data/floss)
set(TOLVARENNE_FLOSS_DIR ${TOLVARENNE_PROGRAM_DIR}/Floss)
set(TOLVARENNE_FLOSS_FILES)
foreach(table PalKeys DmcFls1 DmcFls2 DmcFls3 AncFls1 JpcFls1 MadFls1 AnwFls1 DmlFls1 AppFls1 RajFls1 SwpMap1 AcadFls1)
  list(APPEND TOLVARENNE_FLOSS_FILES ${TOLVARENNE_FLOSS_DIR}/${table}.tbl)
endforeach()
foreach(palette DMC ANC MAD BRP)
  list(APPEND TOLVARENNE_FLOSS_FILES ${TOLVARENNE_FLOSS_DIR}/Palettes/${palette}.plx)
endforeach()
add_custom_command(OUTPUT ${TOLVARENNE_FLOSS_FILES}
  COMMAND make_floss_tables ${TOLVARENNE_FLOSS_DATA} ${TOLVARENNE_FLOSS_DIR}
  DEPENDS make_floss_tables
    ${TOLVARENNE_FLOSS_DATA}/dmc.csv ${TOLVARENNE_FLOSS_DATA}/anchor.csv
    ${TOLVARENNE_FLOSS_DATA}/madeira.csv ${TOLVARENNE_FLOSS_DATA}/brands.tsv
  COMMENT "Writing the floss tables")
add_custom_target(tolvarenne_floss_tables DEPENDS ${TOLVARENNE_FLOSS_FILES})
add_dependencies(tolvarenne_resources tolvarenne_floss_tables)
