#include "model/floss_tables.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "base/binary_fields.h"
#include "base/file_bytes.h"
#include "base/numbers.h"
#include "base/path_helpers.h"
#include "base/sorted_search.h"
#include "model/main_state.h"
#include "services/language_texts.h"

namespace {

std::string FlossPath(std::string_view file) {
  return AddBackslash(MainState().FlossFolder) + std::string(file);
}

// Reads a table file that may end before the entries its count announces.
// The first field that cannot be read ends the data: it and every field
// after it read as 0 or "", so a short file still gives the entries it
// holds. Counts are 16-bit, so the announced entries can always be made.
class TableReader {
 public:
  explicit TableReader(std::string_view bytes) : file_(bytes) {}
  bool Ended() const { return ended_; }
  int I16() { return Read([&] { return int{file_.I16()}; }, 0); }
  int U8() { return Read([&] { return int{file_.U8()}; }, 0); }
  Color I32() { return Read([&] { return Color{file_.I32()}; }, Color{0}); }
  std::string Text16() { return Read([&] { return ReadPrefixedString(kLength16, file_); }, std::string()); }
  std::string Text8() { return Read([&] { return ReadPrefixedString(kLength8, file_); }, std::string()); }
  void Skip(std::int64_t count) {
    Read(
        [&] {
          file_.Skip(count);
          return 0;
        },
        0);
  }
  // A count of entries: 0 or less is none.
  int Count() { return std::max(0, I16()); }

 private:
  template <class Field, class Value>
  Value Read(Field field, Value empty) {
    if (ended_) return empty;
    try {
      return field();
    } catch (const FieldError&) {
      ended_ = true;
      return empty;
    }
  }

  ByteReader file_;
  bool ended_ = false;
};

// Ordinal comparison: character codes one by one, a shorter text first.
int CompareOrdinal(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Record numbers 1..n ordered by the keys of their records.
template <class KeyOf>
std::vector<std::int16_t> BuildSortIndex(int n, KeyOf key_of) {
  std::vector<std::int16_t> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), std::int16_t{1});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int16_t a, std::int16_t b) { return CompareOrdinal(key_of(a), key_of(b)) < 0; });
  return order;
}

OneBasedList<std::int16_t> AsOneBased(const std::vector<std::int16_t>& order) {
  OneBasedList<std::int16_t> list;
  list.Reserve(static_cast<int>(order.size()));
  for (std::int16_t record : order) list.Add(record);
  return list;
}

// False only when the file cannot be read; a short file gives the records
// it holds and empty ones for the rest.
bool LoadDmcTable(FlossTableState& tables, const std::string& path) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return false;
  TableReader file(bytes);
  const int records = file.Count();
  const int search_count = file.I16();
  const int word_count = file.I16();
  const int text_count = file.I16();
  for (int i = 0; i < text_count && !file.Ended(); ++i) file.Text16();
  if (word_count > 0) file.Skip(std::int64_t{word_count} * 2);
  OneBasedList<DmcFlossRecord> table;
  table.Reserve(records);
  for (int i = 0; i < records; ++i) {
    DmcFlossRecord record;
    for (Color& colour : record.RgbValues) colour = file.I32();
    record.NumberText = file.Text16();
    record.LumaY = static_cast<std::uint8_t>(file.U8());
    record.ChromaCb = static_cast<std::uint8_t>(file.U8());
    record.ChromaCr = static_cast<std::uint8_t>(file.U8());
    table.Add(record);
  }
  tables.DmcFlossOrder = AsOneBased(BuildSortIndex(records, [&](int r) -> std::string_view {
    return table[r].NumberText;
  }));
  std::vector<std::string> colour_keys(static_cast<std::size_t>(records) + 1);
  for (int r = 1; r <= records; ++r) colour_keys[static_cast<std::size_t>(r)] = DmcColourKey(table[r].Rgb());
  tables.DmcFlossColorOrder = AsOneBased(BuildSortIndex(records, [&](int r) -> std::string_view {
    return colour_keys[static_cast<std::size_t>(r)];
  }));
  tables.DmcFlossTable = std::move(table);
  tables.DmcFlossNames.Clear();
  tables.DmcFlossNames.Resize(records);
  // The searches walk records 1..DmcSearchCount: never past the table.
  tables.DmcSearchCount = static_cast<std::int16_t>(std::clamp(search_count, 0, records));
  return true;
}

void LoadDmcNames(FlossTableState& tables, const std::string& path) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return;
  TableReader file(bytes);
  const int count = file.Count();
  for (int i = 0; i < count; ++i) {
    const int code = file.I16();
    std::string name = file.Text8();
    if (file.Ended()) break;  // the entries past the end name nothing
    const int record = FindInSortedTable(kDmcNumberKind, DmcNumberText(code), 1, tables.DmcFlossCount());
    if (record != 0) tables.DmcFlossNames[record] = std::move(name);
  }
}

// Only a whole table replaces the one in use: a short file would turn the
// missing colours black, and every layer of a drawing would then match them.
void LoadAciColours(FlossTableState& tables, const std::string& path) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes) || bytes.size() < std::size_t{4} * kAciColourCount) return;
  TableReader file(bytes);
  for (int i = 1; i <= kAciColourCount; ++i) tables.AciColourTable[static_cast<std::size_t>(i)] = file.I32();
}

// DmcFls3.tbl: the highest code, then one 40-byte record per code 0..that,
// which the Stitch text reader reads itself (records past the end of a short
// file are its to treat as empty). False only when the file cannot be read.
bool LoadDmcCodeTableSize(FlossTableState& tables, const std::string& path) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return false;
  TableReader file(bytes);
  tables.DmcCodeTableSize = static_cast<std::int16_t>(file.I16());
  return true;
}

// The key of a table kind's record at position `at` of its range, through
// the kind's sort index; false for a kind without a text key.
bool TextKeyAt(int kind, int at, int& record, std::string_view& key) {
  FlossTableState& tables = FlossTables();
  const OneBasedList<BrandFlossEntry>* brand_table = nullptr;
  switch (kind) {
    case kDmcNumberKind:
      record = tables.DmcFlossOrder.at(at);
      key = tables.DmcFlossTable.at(record).NumberText;
      return true;
    case kFlossBrandKind:
      record = tables.FlossBrandOrder.at(at);
      key = tables.FlossBrands.at(record).Code;
      return true;
    case kAnchorKind: brand_table = &tables.BrandTables[kAnchorTable]; break;
    case kCoatsKind: brand_table = &tables.BrandTables[kCoatsTable]; break;
    case kMadeiraKind: brand_table = &tables.BrandTables[kMadeiraTable]; break;
    case kAnchorAltKind: brand_table = &tables.BrandTables[kAnchorAltTable]; break;
    case kDmcLightEffectsKind: brand_table = &tables.BrandTables[kDmcLightEffectsTable]; break;
    case kAppletonKind: brand_table = &tables.BrandTables[kAppletonTable]; break;
    case kRajmahalKind: brand_table = &tables.BrandTables[kRajmahalTable]; break;
    case kBrandAliasKind: brand_table = &tables.BrandTables[kBrandAliasTable]; break;
    default: return false;
  }
  record = brand_table->at(at).SortIndex;
  key = brand_table->at(record).FlossNumber;
  return true;
}

}  // namespace

FlossTableState& FlossTables() {
  static FlossTableState state;
  return state;
}

std::string DmcNumberText(std::int32_t code) {
  switch (code) {
    case 2: return "Blanc";
    case 3: return "B5200";
    case 4: return "Ecru";
    default: break;
  }
  if (code >= 8193) return "E" + std::to_string(code - 8192);
  return std::to_string(code);
}

std::string DmcColourKey(Color colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", static_cast<int>(colour));
  return text;
}

void LoadFlossTable(const std::string& path, OneBasedList<BrandFlossEntry>& table, bool text_form) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return;
  TableReader file(bytes);
  const int count = file.Count();
  OneBasedList<BrandFlossEntry> entries;
  entries.Reserve(count);
  for (int i = 0; i < count; ++i) {
    BrandFlossEntry entry;
    if (text_form) {
      entry.FlossNumber = file.Text16();
      entry.FlossName = file.Text16();
    } else {
      const int number = file.I16();
      // An entry past the end has no number, so no lookup finds it.
      if (!file.Ended()) entry.FlossNumber = std::to_string(number);
      entry.FlossName = file.Text8();
    }
    entries.Add(entry);
  }
  const auto order = BuildSortIndex(count, [&](int r) -> std::string_view { return entries[r].FlossNumber; });
  for (int k = 1; k <= count; ++k) entries[k].SortIndex = order[static_cast<std::size_t>(k - 1)];
  table = std::move(entries);
}

void LoadFlossBrands() {
  FlossTableState& tables = FlossTables();
  OneBasedList<FlossBrand> brands;
  std::string bytes;
  if (ReadSmallFile(FlossPath(kBrandListFile), bytes)) {
    TableReader file(bytes);
    const int count = file.Count();
    brands.Reserve(count);
    for (int i = 0; i < count; ++i) {
      FlossBrand brand;
      brand.Code = file.Text16();
      brand.MakerBrandId = static_cast<std::uint8_t>(file.U8());
      brand.CraftProductId = static_cast<std::uint8_t>(file.U8());
      brand.CraftBrandId = static_cast<std::uint8_t>(file.U8());
      brand.Description = file.Text16();
      brand.ShortName = file.Text16();
      brands.Add(brand);
    }
  } else {
    // Only a missing list gives DMC alone; a list of no brands is a list.
    brands.Add({"DMC", 0, 0, 0, "DMC Stranded Cotton", "DMC"});
  }
  tables.FlossBrandOrder =
      AsOneBased(BuildSortIndex(brands.Count(), [&](int r) -> std::string_view { return brands[r].Code; }));
  tables.FlossBrands = std::move(brands);
}

void LoadAciColourTable() { LoadAciColours(FlossTables(), FlossPath(kAciColourFile)); }

void LoadAllFlossTables() {
  FlossTableState& tables = FlossTables();
  MainWindowState& main = MainState();
  main.DmcTableFound = LoadDmcTable(tables, FlossPath(kDmcTableFile));
  if (main.DmcTableFound) {
    LoadDmcNames(tables, FlossPath(kDmcNamesFile));
    for (std::size_t k = 0; k < kBrandTableFiles.size(); ++k) {
      LoadFlossTable(FlossPath(kBrandTableFiles[k]), tables.BrandTables[k], false);
    }
    LoadAciColourTable();
  }
  LoadFlossBrands();
  main.DmcCodesFound = LoadDmcCodeTableSize(tables, FlossPath(kDmcCodesFile));
}

int FindInSortedTable(int kind, std::int32_t key, int low, int high) {
  if (kind == kLanguageTextKind) return FindLanguageText(key, low, high);
  if (kind != kDmcColourKind || !MainState().DmcTableFound) return 0;
  const std::string wanted = DmcColourKey(key);
  FlossTableState& tables = FlossTables();
  return Halve(low, high, [&](int at, int& record) {
    record = tables.DmcFlossColorOrder.at(at);
    return CompareOrdinal(wanted, DmcColourKey(tables.DmcFlossTable.at(record).Rgb()));
  });
}

int FindInSortedTable(int kind, std::string_view key, int low, int high) {
  if (kind == kDmcNumberKind && !MainState().DmcTableFound) return 0;
  if (kind == kLanguageTextKind) return 0;
  return Halve(low, high, [&](int at, int& record) {
    std::string_view here;
    if (!TextKeyAt(kind, at, record, here)) {
      record = 0;
      return 0;
    }
    return CompareOrdinal(key, here);
  });
}
