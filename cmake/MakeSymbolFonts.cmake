# cmake -DFONTFORGE=<program> -DSCRIPT=<make_symbol_fonts.py> -DFONTS=<DejaVu folder>
#       -DOUTPUT=<Floss folder> -P MakeSymbolFonts.cmake
# Runs the symbol font generator with a fixed time stamp, so that the fonts
# come out byte for byte the same on every build, and shows fontforge's
# chatter only when it fails.
set(ENV{SOURCE_DATE_EPOCH} 1700000000)
execute_process(COMMAND ${FONTFORGE} -quiet -lang=py -script ${SCRIPT} ${FONTS} ${OUTPUT}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The symbol fonts could not be written:\n${output}${errors}")
endif()
