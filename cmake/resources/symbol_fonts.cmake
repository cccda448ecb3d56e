# The ten symbol fonts of the Floss folder and the WinStitch symbol map,
# written by a fontforge script from the DejaVu fonts (fonts-dejavu-core),
# whose licence is shipped beside them.
find_program(FONTFORGE_PROGRAM fontforge REQUIRED)
find_path(TOLVARENNE_DEJAVU_FOLDER DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
set(TOLVARENNE_SYMBOL_FONT_FILES)
foreach(font PcsSmb1 PcsSmb2 PcsSmb3 PmkSmb1 PmkSmb2 XspSmb1 XssSmb1 PcsSmb4 SysSmb1 IlsSmb1 UrsaSmb)
  list(APPEND TOLVARENNE_SYMBOL_FONT_FILES ${TOLVARENNE_PROGRAM_DIR}/Floss/${font}.tbl)
endforeach()
add_custom_command(OUTPUT ${TOLVARENNE_SYMBOL_FONT_FILES}
  COMMAND ${CMAKE_COMMAND} -DFONTFORGE=${FONTFORGE_PROGRAM}
    -DSCRIPT=${CMAKE_SOURCE_DIR}/tools/symbol_fonts/make_symbol_fonts.py
    -DFONTS=${TOLVARENNE_DEJAVU_FOLDER} -DOUTPUT=${TOLVARENNE_PROGRAM_DIR}/Floss
    -P ${CMAKE_SOURCE_DIR}/cmake/MakeSymbolFonts.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/symbol_fonts/make_symbol_fonts.py ${CMAKE_SOURCE_DIR}/cmake/MakeSymbolFonts.cmake
    ${TOLVARENNE_DEJAVU_FOLDER}/DejaVuSans.ttf ${TOLVARENNE_DEJAVU_FOLDER}/DejaVuSans-Bold.ttf
  COMMENT "Writing the symbol fonts")
set(TOLVARENNE_SYMBOL_FONT_LICENCE ${TOLVARENNE_PROGRAM_DIR}/Floss/SymbolFonts-License.txt)
add_custom_command(OUTPUT ${TOLVARENNE_SYMBOL_FONT_LICENCE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/symbol_fonts/SymbolFonts-License.txt ${TOLVARENNE_SYMBOL_FONT_LICENCE}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/symbol_fonts/SymbolFonts-License.txt
  COMMENT "Copying the licence of the symbol fonts' glyphs")
add_custom_target(tolvarenne_symbol_fonts DEPENDS ${TOLVARENNE_SYMBOL_FONT_FILES} ${TOLVARENNE_SYMBOL_FONT_LICENCE})
add_dependencies(tolvarenne_resources tolvarenne_symbol_fonts)
