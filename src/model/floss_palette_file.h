#pragma once
// The floss palette files (.plx) in the Palettes folder of the floss folder:
// one brand's threads, each a number, a name and a colour. The palette
// editor, the colour look-up of the design worksheets and the PixelHobby
// colours read them through this one reader.
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"
#include "model/color.h"

struct FlossPaletteEntry {
  std::string Code;  // the thread's number
  std::string Name;
  Color Rgb = 0;  // kNoColor (-1): the thread has no colour
};

// A palette as the editor lists it: its display name and its threads.
struct FlossPalette {
  std::string DisplayName;
  std::vector<FlossPaletteEntry> Entries;
};

// Palettes/<file_name> in MainState().FlossFolder.
std::string FlossPalettePath(std::string_view file_name);

// The lead of a palette file: 3 bytes, the display name (a text with a
// one-byte length), two blocks with a 16-bit length. Texts arrive in
// Windows-1252 and are given as UTF-8 (ByteReader::Text). Throws FieldError when the bytes end
// inside it.
std::string ReadFlossPaletteLead(ByteReader& in);

// The lead, the entry count and the entries: per entry a tagged value (the
// number), a text with a one-byte length (the name) and a 32-bit colour. A
// negative count is none; a count beyond the bytes left ends the list where
// the bytes do (nothing is allocated beyond what the bytes can hold).
// Throws FieldError only when the lead is damaged.
FlossPalette ReadFlossPaletteEntries(ByteReader& in);

// The same, strict: a count beyond the bytes left or an entry cut short
// throws FieldError (the look-ups take no half palette).
std::vector<FlossPaletteEntry> ReadFlossPalette(ByteReader& in);

// The display name of the regular file at `path` (only its first bytes are
// read); false when it is missing, not a regular file or its lead is cut.
bool ReadFlossPaletteName(const std::string& path, std::string& name);

// The whole palette at `path` as ReadFlossPaletteEntries gives it; false,
// and an empty palette, when the file is missing, not a regular file or its
// lead is damaged.
bool LoadFlossPalette(const std::string& path, FlossPalette& palette);

// The entries of the palette file at `path`, strictly; false, and no
// entries, when it is missing, unreadable or damaged.
bool LoadFlossPaletteFile(const std::string& path, std::vector<FlossPaletteEntry>& entries);
