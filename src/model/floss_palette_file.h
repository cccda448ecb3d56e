#pragma once
// The floss palette files (.plx) in the Palettes folder of the floss folder:
// one brand's threads, each a number, a name and a colour. The colour
// look-up of the design worksheets and the PixelHobby colours read them
// through this one reader.
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"
#include "model/color.h"

struct FlossPaletteEntry {
  std::string Code;  // the thread's number
  std::string Name;
  Color Rgb = 0;
};

// Palettes/<file_name> in MainState().FlossFolder.
std::string FlossPalettePath(std::string_view file_name);

// The entries of a palette file's bytes: 3 bytes, a block with a one-byte
// length, two blocks with a 16-bit length, the entry count (a negative count
// is none), then per entry a tagged value (the number), a text with a
// one-byte length (the name) and a 32-bit colour. The count is checked
// against the bytes left before anything is allocated; a damaged file
// throws FieldError.
std::vector<FlossPaletteEntry> ReadFlossPalette(ByteReader& in);

// The entries of the palette file at `path`; false, and no entries, when it
// is missing, unreadable or damaged.
bool LoadFlossPaletteFile(const std::string& path, std::vector<FlossPaletteEntry>& entries);
