# The generated data files of the Textures, Sounds and Help folders, the
# built-in export logo of the Floss folder, and the pictures the forms
# compile in: all drawn or composed by tools/resources at build time.
add_executable(make_resources
  ${CMAKE_SOURCE_DIR}/tools/resources/make_resources.cpp
  ${CMAKE_SOURCE_DIR}/tools/resources/textures.cpp
  ${CMAKE_SOURCE_DIR}/tools/resources/sounds.cpp
  ${CMAKE_SOURCE_DIR}/tools/resources/pictures.cpp
  ${CMAKE_SOURCE_DIR}/tools/resources/board_logo.cpp
  ${CMAKE_SOURCE_DIR}/tools/resources/help_page.cpp)
target_link_libraries(make_resources PRIVATE Qt6::Gui)

set(textures ${TOLVARENNE_PROGRAM_DIR}/Textures)
set(TOLVARENNE_TEXTURE_FILES
  ${textures}/_Default.jpg ${textures}/_Default.jpg.txt ${textures}/Canvas.jpg ${textures}/Canvas.jpg.txt
  ${textures}/Paper.jpg ${textures}/Paper.jpg.txt ${textures}/Aida.png ${textures}/Machine/_Default.bmp)
add_custom_command(OUTPUT ${TOLVARENNE_TEXTURE_FILES}
  COMMAND make_resources textures ${textures}
  DEPENDS make_resources COMMENT "Drawing the window textures")

set(TOLVARENNE_SOUND_FILES)
foreach(n 1 2 3)
  list(APPEND TOLVARENNE_SOUND_FILES ${TOLVARENNE_PROGRAM_DIR}/Sounds/Tolvarenne${n}.wav)
endforeach()
add_custom_command(OUTPUT ${TOLVARENNE_SOUND_FILES}
  COMMAND make_resources sounds ${TOLVARENNE_PROGRAM_DIR}/Sounds
  DEPENDS make_resources COMMENT "Writing the event sounds")

add_custom_command(OUTPUT ${TOLVARENNE_PROGRAM_DIR}/Floss/PcsIco1.tbl
  COMMAND make_resources logo ${TOLVARENNE_PROGRAM_DIR}/Floss
  DEPENDS make_resources COMMENT "Drawing the export logo")
add_custom_command(OUTPUT ${TOLVARENNE_PROGRAM_DIR}/Floss/PixIco1.tbl
  COMMAND make_resources boardlogo ${TOLVARENNE_PROGRAM_DIR}/Floss
  DEPENDS make_resources COMMENT "Drawing the board logo")

file(GLOB TOLVARENNE_HELP_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/help/Tolvarenne-*.txt)
set(TOLVARENNE_HELP_PAGES)
foreach(text IN LISTS TOLVARENNE_HELP_TEXTS)
  get_filename_component(stem ${text} NAME_WE)
  set(page ${TOLVARENNE_PROGRAM_DIR}/Help/${stem}.html)
  add_custom_command(OUTPUT ${page}
    COMMAND make_resources help ${text} ${TOLVARENNE_PROGRAM_DIR}/Help
    DEPENDS make_resources ${text} COMMENT "Writing the help page ${stem}.html")
  list(APPEND TOLVARENNE_HELP_PAGES ${page})
endforeach()

add_custom_target(tolvarenne_data_files DEPENDS ${TOLVARENNE_TEXTURE_FILES} ${TOLVARENNE_SOUND_FILES}
  ${TOLVARENNE_PROGRAM_DIR}/Floss/PcsIco1.tbl ${TOLVARENNE_PROGRAM_DIR}/Floss/PixIco1.tbl ${TOLVARENNE_HELP_PAGES})
add_dependencies(tolvarenne_resources tolvarenne_data_files)

# The form pictures are compiled into the window layer as :/pictures/<name>.
set(pictures ${CMAKE_BINARY_DIR}/pictures)
set(TOLVARENNE_FORM_PICTURES ${pictures}/AboutLogo.png ${pictures}/AnimationStrip.png ${pictures}/ThumbnailIcons.bmp)
add_custom_command(OUTPUT ${TOLVARENNE_FORM_PICTURES}
  COMMAND make_resources pictures ${pictures}
  DEPENDS make_resources COMMENT "Drawing the pictures of the forms")
set_source_files_properties(${TOLVARENNE_FORM_PICTURES} PROPERTIES GENERATED TRUE)
qt_add_resources(tolvarenne_ui form_pictures PREFIX /pictures BASE ${pictures} FILES ${TOLVARENNE_FORM_PICTURES})
