// Writes arbitrary bytes as the worksheet of a design and reads it, with a
// floss folder that knows two brands, an alias and a palette file.
#include <stdexcept>
#include <string>

#include "base/binary_fields.h"
#include "formats/embroidery/design_worksheet.h"
#include "fuzz_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace {

void WriteFlossFolder() {
  MainState().FlossFolder = FuzzPath("floss");
  std::string brands;
  ByteWriter out(brands);
  out.I16(2);
  for (const char* code : {"DMC", "MAD"}) {
    PutPrefixedString(out, code, 2);
    out.U8(1).U8(2).U8(3);
    PutPrefixedString(out, std::string(code) == "DMC" ? "DMC Stranded Cotton" : "Madeira Rayon", 2);
    PutPrefixedString(out, code, 2);
  }
  WriteFuzzFile("floss/" + std::string(kBrandListFile), brands);

  std::string aliases;
  ByteWriter alias(aliases);
  alias.I16(1);
  PutPrefixedString(alias, "Madeira Rayon", 2);
  PutPrefixedString(alias, "Madeira Polyneon", 2);
  WriteFuzzFile("floss/" + std::string(kBrandAliasFile), aliases);

  std::string palette;
  ByteWriter plx(palette);
  plx.Bytes("PLX");
  PutPrefixedString(plx, "DMC", 1);
  PutPrefixedString(plx, "DMC Stranded Cotton", 2);
  PutPrefixedString(plx, "", 2);
  plx.I16(2);
  plx.U8(0xC3).Bytes("310");
  PutPrefixedString(plx, "Black", 1);
  plx.I32(0);
  plx.U8(0x40).I16(666);
  PutPrefixedString(plx, "Red", 1);
  plx.I32(0xFF);
  WriteFuzzFile("floss/Palettes/DMC.plx", palette);
  LoadFlossBrands();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (WriteFlossFolder(), true);
  (void)ready;
  WriteFuzzFile("design.txt", FuzzBytes(data, size));
  PatternModel pattern;
  try {
    ReadDesignWorksheet(pattern, FuzzPath("design.dst"));
  } catch (const std::out_of_range&) {
    // A thread index beyond the palette: the design's reader fails on it.
  }
  return 0;
}
