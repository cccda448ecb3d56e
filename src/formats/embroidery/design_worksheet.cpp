#include "formats/embroidery/design_worksheet.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "base/ascii_case.h"
#include "base/binary_fields.h"
#include "base/byte_reader.h"
#include "base/file_bytes.h"
#include "base/path_helpers.h"
#include "base/text_codec.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "formats/embroidery/colour_companions.h"
#include "model/floss_palette_file.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWorksheetProductName = "Product Name:";
constexpr std::string_view kAuthor = "Author:";
constexpr std::string_view kCopyright = "Copyright:";

std::string Trimmed(std::string_view text) { return TrimNuls(text, false); }

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The worksheet named after the design, else the first .txt file of its
// folder (in sorted order) that holds "Product Name: " and the design name,
// compared without case.
std::string FindWorksheet(const std::string& design_path, const std::string& design_name) {
  std::string path = FindCompanionFile(design_path, kWorksheetExtension);
  if (!path.empty() || design_path.empty()) return path;

  fs::path folder = fs::path(design_path).parent_path();
  // A design path without a folder part has an empty parent; "." makes the search run in the
  // current folder.
  if (folder.empty()) folder = ".";
  const std::vector<std::string> names = SortedFolderFiles(folder.string(), "*" + std::string(kWorksheetExtension));
  // This is a substring test that only picks the file: for the design "rose" a line "Product Name:
  // Rosebud" matches as well. ReadDesignWorksheet then compares the full name, case included.
  const std::string wanted = ToUpperAscii("Product Name: " + design_name);
  for (const std::string& name : names) {
    std::string bytes;
    if (!ReadSmallFile((folder / name).string(), bytes)) continue;
    if (ToUpperAscii(DecodeWindows1252(bytes)).find(wanted) != std::string::npos) return (folder / name).string();
  }
  return "";
}

// The palette index of a thread line "CC" + 1 to 3 digits + ":", and the
// text after the colon; -1 for any other line.
int ThreadLineIndex(std::string_view line, std::string_view& rest) {
  // For "CC12:Red" two digits are counted, the colon is at position 4 and the rest starts at 3 + 2
  // = 5. A fourth digit stands where the colon must be, so "CC1234:" is refused and the index
  // stays at 999 or less.
  if (!StartsWith(line, "CC")) return -1;
  std::size_t digits = 0;
  while (digits < 3 && 2 + digits < line.size() && line[2 + digits] >= '0' && line[2 + digits] <= '9') ++digits;
  if (digits == 0 || 2 + digits >= line.size() || line[2 + digits] != ':') return -1;
  rest = line.substr(3 + digits);
  int index = 0;
  for (std::size_t i = 0; i < digits; ++i) index = index * 10 + (line[2 + i] - '0');
  return index;
}

// The first brand whose description, or else whose alias, occurs in the
// text: its number, position and the length of the matched text.
bool FindBrand(std::string_view text, int& brand, std::size_t& position, std::size_t& length) {
  // Brand order decides, not the place or length of the match: a lower-numbered brand found late
  // in the text wins over a higher one found early, and a brand's description is tried before its
  // alias.
  FlossTableState& tables = FlossTables();
  const int aliases = tables.FlossTableCounts(kBrandAliasTable);
  for (int b = 1; b <= tables.FlossBrandCount(); ++b) {
    const std::string& description = tables.FlossBrands[b].Description;
    std::vector<std::string_view> candidates{description};
    const int alias = aliases > 0 ? FindInSortedTable(kBrandAliasKind, description, 1, aliases) : 0;
    if (alias > 0) candidates.push_back(tables.BrandAliasTable()[alias].FlossName);
    for (std::string_view candidate : candidates) {
      // An empty candidate would be found at position 0 of every text and make its brand match
      // each line.
      if (candidate.empty()) continue;
      const std::size_t found = text.find(candidate);
      if (found == std::string_view::npos) continue;
      brand = b;
      position = found;
      length = candidate.size();
      return true;
    }
  }
  return false;
}

// Splits a thread text at the brand: what precedes it is the floss name, what follows is the
// number with an optional remark. An unknown brand returns false before the palette entry is
// touched.
bool ReadThreadLine(PatternModel& pattern, int index, std::string_view text) {
  int brand_number = 0;
  std::size_t position = 0;
  std::size_t length = 0;
  if (!FindBrand(text, brand_number, position, length)) return false;
  const FlossBrand& brand = FlossTables().FlossBrands[brand_number];

  PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(index));
  entry.LineDescription[0] = brand.Description;
  entry.BrandCode[0] = brand.Code;
  entry.FlossName[0] = std::string(text.substr(0, position));
  std::string number = Trimmed(text.substr(position + length));
  const std::size_t remark = number.find(" - ");
  // "321 - dark" leaves the number 321 and adds the note "321: dark"; the 3 skips the " - "
  // itself.
  if (remark != std::string::npos) {
    const std::string before = number.substr(0, remark);
    pattern.PatternNotes += "\r\n" + before + ": " + number.substr(remark + 3);
    number = before;
  }
  // A dash with nothing after it lacks the closing blank the search above needs, so "321 -" is cut
  // to "321" here. Otherwise the palette lookup would compare the dash too.
  if (number.size() >= 2 && number.compare(number.size() - 2, 2, " -") == 0) number.resize(number.size() - 2);
  entry.FlossNumber[0] = number;
  // The entry's present colour is the default, so it survives when the brand has no palette file
  // or the file lacks the number.
  entry.Rgb[0] = LookupPaletteColor(entry.Rgb[0], entry.BrandCode[0], number);
  entry.MakerBrandId = brand.MakerBrandId;
  entry.CraftProductId = brand.CraftProductId;
  entry.CraftBrandId = brand.CraftBrandId;
  entry.BrandName[0] = brand.ShortName;
  entry.SymbolFont = "Arial";
  // Symbols start just after the blank: index 1 gets code 33, and from index 223 on all share 255.
  entry.SymbolCode = static_cast<std::int16_t>(std::min(index + 32, 255));
  return true;
}

}  // namespace

// The last character is kept even if it is a zero: "0310" becomes "310", "000" becomes "0", and an
// empty text stays empty.
std::string StripLeadingZeros(std::string_view text) {
  std::size_t start = 0;
  while (start + 1 < text.size() && text[start] == '0') ++start;
  return std::string(text.substr(start));
}

Color LookupPaletteColor(Color default_color, const std::string& brand_code, const std::string& thread_number) {
  std::vector<FlossPaletteEntry> entries;
  if (!LoadFlossPaletteFile(FlossPalettePath(brand_code + ".plx"), entries)) return default_color;
  // Both sides lose their leading zeros, so "0310" in the worksheet finds "310" in the file and
  // the reverse. The first equal entry wins.
  const std::string wanted = StripLeadingZeros(thread_number);
  for (const FlossPaletteEntry& entry : entries)
    if (StripLeadingZeros(entry.Code) == wanted) return entry.Rgb;
  return default_color;
}

bool ReadDesignWorksheet(PatternModel& pattern, const std::string& design_path) {
  const std::string design_name = fs::path(design_path).stem().string();
  const std::string path = FindWorksheet(design_path, design_name);
  if (path.empty()) return false;

  FlossTableState& tables = FlossTables();
  // FindBrand reads this table, so it must be loaded before the first thread line.
  tables.BrandAliasTable().Release();
  LoadFlossTable(AddBackslash(MainState().FlossFolder) + std::string(kBrandAliasFile), tables.BrandAliasTable(), true);

  // A text beside the design that cannot be read as a worksheet (larger
  // than any worksheet, or unreadable) names no thread: the design is read
  // all the same, its colours taken from elsewhere.
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return false;
  ByteReader file(bytes);
  bool in_section = false;
  bool found = false;
  bool all_known = true;
  while (!file.AtEnd()) {
    const std::string line = Trimmed(ReadTextLine(file));
    std::string_view rest;
    if (StartsWith(line, kWorksheetProductName)) {
      // The next product line closes the section, whatever name it carries, so threads of other
      // designs in the same file are not read.
      if (in_section) break;
      in_section = Trimmed(std::string_view(line).substr(kWorksheetProductName.size())) == design_name;
      found = found || in_section;
    } else if (!in_section) {
      continue;
    } else if (StartsWith(line, kAuthor)) {
      pattern.PatternAuthor = Trimmed(ReplaceAll(kAuthor, "", line));
    } else if (StartsWith(line, kCopyright)) {
      pattern.PatternCopyright = Trimmed(ReplaceAll(kCopyright, "", line));
    } else if (const int index = ThreadLineIndex(line, rest); index >= 0) {
      // An index past the palette aborts the read with an exception instead of a false result.
      if (index > PatternModel::kMaxColors) throw std::out_of_range("thread index beyond the palette");
      const std::string thread = Trimmed(rest);
      // An unknown brand does not stop the reading: later threads are still stored, and only the
      // result turns false.
      if (!ReadThreadLine(pattern, index, thread)) all_known = false;
    }
  }
  // The file is recorded once its section was found, even if some thread was unknown. A section
  // without thread lines counts as success.
  if (found) pattern.ColourFilesRead.push_back(path);
  return found && all_known;
}
