// Writes arbitrary bytes as one file of the floss folder, chosen by the first
// byte, loads every table and searches them by the keys they hold. A small
// sound DMC table stands beside the input, so that the names table (which
// only names its records) has something to name.
#include <array>
#include <string>

#include "base/binary_fields.h"
#include "formats/embroidery/design_worksheet.h"
#include "fuzz_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace {

// The files the first byte chooses; the last is a brand's palette file.
const std::array<std::string, 8> kFiles{
    std::string(kBrandListFile), std::string(kDmcTableFile),       std::string(kDmcNamesFile),
    std::string(kBrandTableFiles[0]), std::string(kBrandAliasFile), std::string(kAciColourFile),
    std::string(kDmcCodesFile),       "Palettes/DMC.plx"};

std::string SoundDmcTable() {
  std::string bytes;
  ByteWriter out(bytes);
  out.I16(2).I16(2).I16(0).I16(0);
  for (const char* number : {"310", "Blanc"}) {
    for (int colour = 0; colour < 5; ++colour) out.I32(colour * 0x10101);
    PutPrefixedString(out, number, 2);
    out.U8(1).U8(2).U8(3);
  }
  return bytes;
}

void SearchBrandTable(int kind, const OneBasedList<BrandFlossEntry>& table) {
  for (int i = 1; i <= table.Count(); ++i) FindInSortedTable(kind, table[i].FlossNumber, 1, table.Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string sound_dmc_table = SoundDmcTable();
  MainState().FlossFolder = FuzzFolder();
  for (const std::string& file : kFiles) RemoveFuzzFile(file);
  WriteFuzzFile(std::string(kDmcTableFile), sound_dmc_table);
  const std::string& chosen = kFiles[data[0] % kFiles.size()];
  WriteFuzzFile(chosen, FuzzBytes(data + 1, size - 1));

  FlossTableState& tables = FlossTables();
  tables = FlossTableState{};
  LoadAllFlossTables();
  LoadFlossTable(FuzzPath(chosen), tables.BrandAliasTable(), true);

  for (int i = 1; i <= tables.DmcFlossCount(); ++i)
    FindInSortedTable(kDmcNumberKind, tables.DmcFlossTable[i].NumberText, 1, tables.DmcFlossCount());
  for (int i = 1; i <= tables.FlossBrandCount(); ++i)
    FindInSortedTable(kFlossBrandKind, tables.FlossBrands[i].Code, 1, tables.FlossBrandCount());
  SearchBrandTable(kAnchorKind, tables.AnchorFlossTable());
  SearchBrandTable(kBrandAliasKind, tables.BrandAliasTable());
  LookupPaletteColor(0, "DMC", "310");
  LookupPaletteColor(0, "DMC", "none of its threads");
  return 0;
}
