/*
 * Reads floss palette files in two ways that share the lead and the entry layout.
 * ReadFlossPaletteEntries keeps the entries before a cut, while ReadFlossPalette throws on any
 * shortage. The functions that take a path load the bytes, run one of these readers and turn a
 * FieldError into false.
 */
#include "model/floss_palette_file.h"

#include <algorithm>

#include "base/binary_fields.h"
#include "base/file_bytes.h"
#include "base/path_helpers.h"
#include "model/main_state.h"

namespace {

// The least an entry takes: an empty text's tag, an empty name's length
// byte and the colour.
constexpr std::int64_t kMinEntryBytes = 1 + 1 + 4;
constexpr int kLeadBytes = 3;
// The longest lead up to the display name: 3 bytes, its length, 255 bytes.
constexpr std::int64_t kNameBytes = kLeadBytes + 1 + 255;

FlossPaletteEntry ReadEntry(ByteReader& in) {
  FlossPaletteEntry entry;
  entry.Code = ReadTaggedValue(in);
  entry.Name = ReadPrefixedString(kLength8, in);
  entry.Rgb = in.I32();
  return entry;
}

}  // namespace

std::string FlossPalettePath(std::string_view file_name) {
  return AddBackslash(AddBackslash(MainState().FlossFolder) + "Palettes") + std::string(file_name);
}

std::string ReadFlossPaletteLead(ByteReader& in) {
  in.Skip(kLeadBytes);
  std::string name = ReadPrefixedString(kLength8, in);
  // The two blocks are read only to move past them; the entry count follows directly.
  ReadPrefixedString(kLength16, in);
  ReadPrefixedString(kLength16, in);
  return name;
}

FlossPalette ReadFlossPaletteEntries(ByteReader& in) {
  FlossPalette palette;
  palette.DisplayName = ReadFlossPaletteLead(in);
  // A file that ends after its lead is a palette with a name and no threads, not an error.
  if (in.Remaining() < 2) return palette;
  const std::int16_t count = in.I16();
  if (count <= 0) return palette;
  // The announced count is not trusted for memory: 30000 entries with 60 bytes left reserve 60 / 6
  // = 10.
  palette.Entries.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, in.Remaining() / kMinEntryBytes)));
  for (int i = 0; i < count; ++i) {
    // Kept so that a cut entry can be undone, leaving the reader at the start of that entry.
    const std::int64_t at = in.Position();
    try {
      palette.Entries.push_back(ReadEntry(in));
    } catch (const FieldError&) {
      // The bytes end inside this entry: the list ends before it.
      in.Seek(at);
      break;
    }
  }
  return palette;
}

std::vector<FlossPaletteEntry> ReadFlossPalette(ByteReader& in) {
  ReadFlossPaletteLead(in);
  const std::int16_t count = in.I16();
  std::vector<FlossPaletteEntry> entries;
  if (count <= 0) return entries;
  // A count of 100 needs at least 600 bytes. Passing this test is not enough, since longer texts
  // can still run out of data, and ReadEntry then throws.
  if (count * kMinEntryBytes > in.Remaining()) throw FieldError("palette entries beyond the data");
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) entries.push_back(ReadEntry(in));
  return entries;
}

bool ReadFlossPaletteName(const std::string& path, std::string& name) {
  name.clear();
  std::string bytes;
  std::int64_t length = 0;
  if (!ReadFilePrefix(path, kNameBytes, bytes, length)) return false;
  try {
    ByteReader in(bytes);
    in.Skip(kLeadBytes);
    // ReadFlossPaletteLead would not do here: it also reads the two blocks, which may lie beyond
    // the prefix that was loaded.
    name = ReadPrefixedString(kLength8, in);
    return true;
  } catch (const FieldError&) {
    return false;
  }
}

bool LoadFlossPalette(const std::string& path, FlossPalette& palette) {
  palette = FlossPalette{};
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return false;
  try {
    ByteReader in(bytes);
    // Only a damaged lead throws here, so a list cut short still counts as loaded.
    palette = ReadFlossPaletteEntries(in);
    return true;
  } catch (const FieldError&) {
    palette = FlossPalette{};
    return false;
  }
}

bool LoadFlossPaletteFile(const std::string& path, std::vector<FlossPaletteEntry>& entries) {
  entries.clear();
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return false;
  try {
    ByteReader in(bytes);
    // Entries are assigned only once the whole list has been read, so a cut one gives false and no
    // entries.
    entries = ReadFlossPalette(in);
    return true;
  } catch (const FieldError&) {
    entries.clear();
    return false;
  }
}
