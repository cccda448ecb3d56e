# The program's layers. Every folder's sources are found by globbing, so a new
# reader or form only needs its files in the right folder:
#   tolvarenne_core   all of src/ except app/, platform/ and any forms/ folder; no Qt
#   tolvarenne_render src/platform/render: the drawing surface over QImage/QPainter (Qt Gui)
#   tolvarenne_ui     src/platform/widgets, src/platform/network, src/platform/print
#                     and every forms/ folder (Qt Widgets, Network, PrintSupport,
#                     DBus for the desktop portal)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

# Where the program and the data files it reads beside it end up in the build tree.
set(TOLVARENNE_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program)

file(GLOB_RECURSE TOLVARENNE_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER TOLVARENNE_CORE_SOURCES EXCLUDE REGEX "/src/(app|platform)/")
list(FILTER TOLVARENNE_CORE_SOURCES EXCLUDE REGEX "/src/.*/forms/")

add_library(tolvarenne_core STATIC ${TOLVARENNE_CORE_SOURCES})
target_include_directories(tolvarenne_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tolvarenne_core PUBLIC ZLIB::ZLIB PkgConfig::SODIUM)
target_compile_definitions(tolvarenne_core PUBLIC
  TOLVARENNE_VERSION_NUMBER=11800)

macro(tolvarenne_qt_libraries)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport DBus)

  file(GLOB_RECURSE TOLVARENNE_RENDER_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/platform/render/*.cpp)
  add_library(tolvarenne_render STATIC ${TOLVARENNE_RENDER_SOURCES}
   )
  target_link_libraries(tolvarenne_render PUBLIC tolvarenne_core Qt6::Gui)
  # The page export's GIF and multi-page TIFF writers.
  find_package(GIF REQUIRED)
  pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
  target_link_libraries(tolvarenne_render PRIVATE GIF::GIF PkgConfig::TIFF)
  set_target_properties(tolvarenne_render PROPERTIES AUTOMOC ON)

  file(GLOB_RECURSE TOLVARENNE_UI_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/platform/widgets/*.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/network/*.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/print/*.cpp
    ${CMAKE_SOURCE_DIR}/src/*/forms/*.cpp
    ${CMAKE_SOURCE_DIR}/src/*/*/forms/*.cpp)
  add_library(tolvarenne_ui STATIC ${TOLVARENNE_UI_SOURCES}
   )
  target_link_libraries(tolvarenne_ui PUBLIC tolvarenne_render
    Qt6::Widgets Qt6::Network Qt6::PrintSupport Qt6::DBus xcb)
  set_target_properties(tolvarenne_ui PROPERTIES AUTOMOC ON)
endmacro()
