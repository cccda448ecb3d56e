// Feeds arbitrary bytes to the floss palette reader as the palette editor
// and the colour look-ups use it: from memory, tolerant and strict, and as
// a file of Floss/Palettes read for its name and for its colours, which are
// then sorted and searched as the editor's list.
#include <cstdint>
#include <string>
#include <vector>

#include "commands/palette_editor.h"
#include "fuzz_files.h"
#include "model/floss_palette_file.h"
#include "model/main_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(FuzzBytes(data, size));
  try {
    ByteReader in(bytes);
    ReadFlossPaletteEntries(in);
  } catch (const FieldError&) {
  }
  try {
    ByteReader in(bytes);
    ReadFlossPalette(in);
  } catch (const FieldError&) {
  }
  MainState().FlossFolder = FuzzFolder();
  WriteFuzzFile("Palettes/FUZ.plx", bytes);
  std::string name;
  ReadFlossPaletteName(FuzzPath("Palettes/FUZ.plx"), name);
  FlossPalette palette;
  if (LoadFlossPalette(FuzzPath("Palettes/FUZ.plx"), palette)) {
    std::vector<PaletteListItem> items;
    for (const FlossPaletteEntry& entry : palette.Entries) items.push_back({entry.Code, entry.Name, entry.Rgb});
    SortPaletteItems(items);
    NearestPaletteItem(0x3A21C7, items);
  }
  return 0;
}
