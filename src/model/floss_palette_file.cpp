#include "model/floss_palette_file.h"

#include "base/binary_fields.h"
#include "base/file_bytes.h"
#include "base/path_helpers.h"
#include "model/main_state.h"

namespace {

// The least an entry takes: an empty text's tag, an empty name's length
// byte and the colour.
constexpr std::int64_t kMinEntryBytes = 1 + 1 + 4;
constexpr int kLeadBytes = 3;

}  // namespace

std::string FlossPalettePath(std::string_view file_name) {
  return AddBackslash(AddBackslash(MainState().FlossFolder) + "Palettes") + std::string(file_name);
}

std::vector<FlossPaletteEntry> ReadFlossPalette(ByteReader& in) {
  in.Skip(kLeadBytes);
  ReadPrefixedString(kLength8, in);
  ReadPrefixedString(kLength16, in);
  ReadPrefixedString(kLength16, in);
  const std::int16_t count = in.I16();
  std::vector<FlossPaletteEntry> entries;
  if (count <= 0) return entries;
  if (count * kMinEntryBytes > in.Remaining()) throw FieldError("palette entries beyond the data");
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    FlossPaletteEntry entry;
    entry.Code = ReadTaggedValue(in);
    entry.Name = ReadPrefixedString(kLength8, in);
    entry.Rgb = in.I32();
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool LoadFlossPaletteFile(const std::string& path, std::vector<FlossPaletteEntry>& entries) {
  entries.clear();
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return false;
  try {
    ByteReader in(bytes);
    entries = ReadFlossPalette(in);
    return true;
  } catch (const FieldError&) {
    entries.clear();
    return false;
  }
}
