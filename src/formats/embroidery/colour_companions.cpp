/*
 * Gives threads their colours from files lying beside the design. ReadColorCompanions tries the
 * formats in a fixed order: .00o for a 10O design, then .edr, .rgb and .col, with the default
 * cycle when none is there. FindCompanionFile locates each candidate, and the reader for its
 * format writes straight into the palette entries from 1 up. Each path is noted in ColourFilesRead
 * before its file is read, so the note does not depend on how the reading ends.
 */
#include "formats/embroidery/colour_companions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "base/ascii_case.h"
#include "base/binary_fields.h"
#include "base/byte_reader.h"
#include "base/file_bytes.h"
#include "base/file_helpers.h"
#include "base/numbers.h"
#include "base/text_fields.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;

namespace {


// Offsets count from 0 and Seek from 1, hence the + 1 at the calls. The writer puts 75 + 4 + 4 +
// 47 = 130 bytes before the first record.
constexpr std::int64_t kColourRecordOffset = 130;
// 31 bytes of text, 4 of colour and 8 that are skipped. The three reads in ReadTenOColours must
// add up to this, or the records drift apart.
constexpr std::int64_t kColourRecordBytes = 43;
constexpr std::int64_t kColourTextBytes = 31;

// Index 0 is refused as well: companions colour threads, which start at entry 1.
PaletteEntry& Entry(PatternModel& pattern, int index) {
  if (index < 1 || index > PatternModel::kMaxColors) throw std::out_of_range("colour index beyond the palette");
  return pattern.Palette[static_cast<std::size_t>(index)];
}

// An unreadable file becomes an exception, so that the readers need no error path of their own and
// ReadColorCompanions handles it with the other failures.
std::string ReadCompanion(const std::string& path) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) throw std::runtime_error("companion file unreadable");
  return bytes;
}

// Thread number, a blank and the colour name in 31 blank-padded characters;
// the first record is read whatever the count says. False when the count is
// negative.
bool ReadTenOColours(PatternModel& pattern, const std::string& path) {
  const std::string bytes = ReadCompanion(path);
  ByteReader file(bytes);
  file.Seek(79 + 1);
  const std::int16_t count = file.I16();
  if (count < 0) return false;
  file.Seek(kColourRecordOffset + 1);
  // A whole record must remain, so one cut off by the end of the file is not read. A count above
  // 255 with the bytes to match throws from Entry at index 256.
  for (int index = 1; (index == 1 || index <= count) && file.Remaining() >= kColourRecordBytes; ++index) {
    PaletteEntry& entry = Entry(pattern, index);
    const std::string text = TrimNuls(file.Text(kColourTextBytes), false);
    // The first blank alone divides the text: "321 Christmas Red" gives number "321" and name
    // "Christmas Red". Without a blank the whole text is the number, and the name stays as it was.
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) {
      entry.FlossNumber[0] = text;
    } else {
      entry.FlossNumber[0] = text.substr(0, blank);
      entry.FlossName[0] = text.substr(blank + 1);
    }
    entry.Rgb[0] = file.I32();
    file.Skip(8);
  }
  return true;
}

// The list is bare 32-bit colours with no count, so the file's length decides: 42 bytes colour 10
// entries and the last 2 bytes are ignored. Colours past entry 255 are left unread and do not
// throw. The file holds no names, so the entries share one general text.
void ReadColourList(PatternModel& pattern, const std::string& path) {
  const std::string bytes = ReadCompanion(path);
  ByteReader file(bytes);
  const std::string name = GetText(text_key::kColourFileThread);
  for (int index = 1; index <= PatternModel::kMaxColors && file.Remaining() >= 4; ++index) {
    PaletteEntry& entry = Entry(pattern, index);
    entry.Rgb[0] = file.I32();
    entry.FlossName[0] = name;
  }
}

std::int64_t ChannelValue(std::string_view text) {
  const double value = NumberAtStart(text);
  // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
  // The bound also keeps the weighted sum in ReadColourText well within 64 bits.
  if (!(std::abs(value) < 2147483648.0)) throw std::out_of_range("colour value out of range");
  return RoundHalfEven(value);
}

// The first line holds the number of lines to follow. Each of those needs at least four fields
// parted by commas; the first field is not used and the next three make the colour.
void ReadColourText(PatternModel& pattern, const std::string& path) {
  const std::string bytes = ReadCompanion(path);
  ByteReader file(bytes);
  const std::string first = TrimNuls(ReadTextLine(file), false);
  if (first.empty() || !IsDecimalText(first)) return;
  const std::int64_t count = IntegerAtStart(first);
  const std::string name = GetText(text_key::kColourFileThread);
  for (std::int64_t index = 1; index <= count; ++index) {
    const std::string line = ReadTextLine(file);
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    // Cuts at each comma, and the piece after the last one is added below the loop. The fields are
    // views into line, so line must stay unchanged while they are in use.
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
      fields.push_back(rest.substr(0, comma));
      rest.remove_prefix(comma + 1);
    }
    fields.push_back(rest);
    // A short line is passed over but still uses up its index, so the lines after it keep their
    // own entries.
    if (fields.size() < 4) continue;
    // Limited to 256 before the narrowing to int: a huge index then reaches Entry as 256 and is
    // refused, where a bare cast could wrap it to a valid entry.
    PaletteEntry& entry = Entry(pattern, static_cast<int>(std::min<std::int64_t>(index, 256)));
    // The first value lands in the low byte: 255, 128, 0 gives 255 + 256 * 128 + 0 = 33023.
    const std::int64_t colour = ChannelValue(fields[1]) + 256 * ChannelValue(fields[2]) + 65536 * ChannelValue(fields[3]);
    if (colour < std::numeric_limits<Color>::min() || colour > std::numeric_limits<Color>::max())
      throw std::out_of_range("colour out of range");
    entry.Rgb[0] = static_cast<Color>(colour);
    entry.FlossName[0] = name;
  }
}

void ApplyDefaultCycle(PatternModel& pattern) {
  const std::string name = GetText(text_key::kDefaultCycleThread);
  for (int i = 1; i <= 32; ++i) {
    // With i = 5, entries 5, 37 and 69 get element 4 of the cycle. Entries from 97 up are not
    // touched.
    for (int index : {i, i + 32, i + 64}) {
      PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(index)];
      entry.Rgb[0] = kDefaultThreadCycle[static_cast<std::size_t>(i - 1)];
      entry.FlossName[0] = name;
    }
  }
}

// A 10O design (extension ".10o" in any case): the only one that reads a .00o.
bool IsTenODesign(const std::string& design_path) {
  return ToUpperAscii(fs::path(design_path).extension().string()) == ".10O";
}

}  // namespace

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what lets other files link to this one.
const std::array<Color, 32> kDefaultThreadCycle{
    MakeColor(0, 0, 128),     MakeColor(0, 128, 0),     MakeColor(192, 0, 0),     MakeColor(128, 128, 0),   MakeColor(255, 0, 128),
    MakeColor(128, 64, 0),    MakeColor(64, 64, 64),    MakeColor(255, 128, 128), MakeColor(64, 128, 128),  MakeColor(128, 0, 255),
    MakeColor(0, 255, 255),   MakeColor(0, 255, 0),     MakeColor(255, 0, 0),     MakeColor(255, 255, 0),   MakeColor(255, 128, 192),
    MakeColor(192, 192, 192), MakeColor(128, 0, 128),   MakeColor(64, 128, 255),  MakeColor(118, 223, 144), MakeColor(236, 117, 104),
    MakeColor(236, 216, 104), MakeColor(0, 0, 192),     MakeColor(0, 192, 0),     MakeColor(128, 144, 96),  MakeColor(96, 144, 128),
    MakeColor(96, 128, 144),  MakeColor(144, 96, 128),  MakeColor(144, 128, 96),  MakeColor(128, 96, 144),  MakeColor(64, 64, 64),
    MakeColor(128, 128, 128), MakeColor(224, 224, 224)};

std::string FindCompanionFile(const std::string& design_path, std::string_view extension) {
  if (design_path.empty()) return "";  // bytes read without a file
  const fs::path design(design_path);
  // Only the last extension is replaced: "rose.v2.dst" looks for "rose.v2.edr".
  const std::string wanted = design.stem().string() + std::string(extension);
  fs::path folder = design.parent_path();
  // A design given by its bare name has no parent path, and its companions are then sought in the
  // current folder.
  if (folder.empty()) folder = ".";
  std::error_code error;
  // The exact name is tried before the folder is listed, which is how it wins over names differing
  // in case. With the error argument a failed test counts as "not there" and does not throw.
  if (fs::is_regular_file(folder / wanted, error)) return (folder / wanted).string();

  // The name itself as the mask, its wildcard characters escaped.
  std::string mask;
  for (const char c : wanted) {
    if (c == '*' || c == '?' || c == '[' || c == '\\') mask += '\\';
    mask += c;
  }
  const std::vector<std::string> names = SortedFolderFiles(folder.string(), mask);
  return names.empty() ? "" : (folder / names.front()).string();
}

std::vector<std::string> SortedFolderFiles(const std::string& folder, std::string_view mask) {
  // FillListFromFolder fills an ItemList; this one just gathers the names in memory. The item data
  // has no use here and is dropped.
  struct Names : ItemList {
    std::vector<std::string> names;
    void Clear() override { names.clear(); }
    int AddItem(const std::string& text) override {
      names.push_back(text);
      return static_cast<int>(names.size()) - 1;
    }
    void SetItemData(int, int) override {}
  } list;
  FillListFromFolder(list, folder, mask, 0, 0, "");
  // Only plain files: a pipe or device of a matching name is never opened.
  std::erase_if(list.names, [&folder](const std::string& name) {
    std::error_code error;
    return !fs::is_regular_file(fs::path(folder) / name, error);
  });
  // The order of a folder listing is not fixed. Sorting makes FindCompanionFile pick the same
  // first name each time.
  std::sort(list.names.begin(), list.names.end());
  return list.names;
}

std::vector<std::string> ColourFileExtensionsOf(const std::string& design_path) {
  // The worksheet is listed although ReadColorCompanions does not open it, because it too belongs
  // to the design's name.
  std::vector<std::string> extensions{std::string(kWorksheetExtension)};
  if (IsTenODesign(design_path)) extensions.emplace_back(kTenOColoursExtension);
  for (std::string_view extension : kColourListExtensions) extensions.emplace_back(extension);
  extensions.emplace_back(kColourTextExtension);
  return extensions;
}

void ReadColorCompanions(PatternModel& pattern, const std::string& design_path) {
  try {
    if (IsTenODesign(design_path)) {
      const std::string path = FindCompanionFile(design_path, kTenOColoursExtension);
      if (!path.empty()) {
        // Noted first: a damaged file still gave the colours it held.
        pattern.ColourFilesRead.push_back(path);
        // False means a negative count. The note is then taken back and the search goes on with
        // the colour lists.
        if (ReadTenOColours(pattern, path)) return;
        pattern.ColourFilesRead.pop_back();  // it gave none
      }
    }
    for (std::string_view extension : kColourListExtensions) {
      const std::string path = FindCompanionFile(design_path, extension);
      if (path.empty()) continue;
      pattern.ColourFilesRead.push_back(path);
      ReadColourList(pattern, path);
      // The first list found settles it: with an .edr present, neither an .rgb nor a .col is
      // opened.
      return;
    }
    const std::string path = FindCompanionFile(design_path, kColourTextExtension);
    if (!path.empty()) {
      pattern.ColourFilesRead.push_back(path);
      ReadColourText(pattern, path);
      return;
    }
  } catch (const std::exception&) {
    // A damaged companion leaves what it gave; the cycle fills the rest.
  }
  ApplyDefaultCycle(pattern);
}
