#include "model/floss_tables.h"

#include <algorithm>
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

// Smallest record of each file, used to check a count against the file's
// size before anything is allocated.
constexpr std::int64_t kMinBrandRecordBytes = 2 + 3 + 2 + 2;
constexpr std::int64_t kDmcRecordBytes = 5 * 4 + 2 + 3;
constexpr std::int64_t kMinDmcNameBytes = 2 + 1;
constexpr std::int64_t kMinNumberedEntryBytes = 2 + 1;
constexpr std::int64_t kMinTextEntryBytes = 2 + 2;
constexpr std::int64_t kDmcCodeRecordBytes = 40;
constexpr int kAciColours = 255;

std::string FlossPath(std::string_view file) {
  return AddBackslash(MainState().FlossFolder) + std::string(file);
}

// Reads a 16-bit count and checks that the file still holds that many
// records of at least min_record_bytes each; a count of 0 or less is 0.
int ReadCount(ByteReader& file, std::int64_t min_record_bytes) {
  const int count = file.I16();
  if (count <= 0) return 0;
  if (count * min_record_bytes > file.Remaining()) throw FieldError("count beyond the file");
  return count;
}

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

bool LoadDmcTable(FlossTableState& tables, const std::string& path) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return false;
  try {
    ByteReader file(bytes);
    const int count = file.I16();
    const int search_count = file.I16();
    const int word_count = file.I16();
    const int text_count = file.I16();
    if (word_count < 0 || text_count < 0) throw FieldError("negative block count");
    for (int i = 0; i < text_count; ++i) ReadPrefixedString(kLength16, file);
    file.Skip(std::int64_t{word_count} * 2);
    const int records = count <= 0 ? 0 : count;
    if (records * kDmcRecordBytes > file.Remaining()) throw FieldError("count beyond the file");
    if (search_count < 0 || search_count > records) throw FieldError("search count beyond the table");
    OneBasedList<DmcFlossRecord> table;
    table.Reserve(records);
    for (int i = 0; i < records; ++i) {
      DmcFlossRecord record;
      for (Color& colour : record.RgbValues) colour = file.I32();
      record.NumberText = ReadPrefixedString(kLength16, file);
      record.LumaY = file.U8();
      record.ChromaCb = file.U8();
      record.ChromaCr = file.U8();
      table.Add(record);
    }
    tables.DmcFlossOrder = AsOneBased(BuildSortIndex(records, [&](int r) -> std::string_view {
      return table[r].NumberText;
    }));
    tables.DmcFlossTable = std::move(table);
    tables.DmcFlossNames.Clear();
    tables.DmcFlossNames.Resize(records);
    tables.DmcSearchCount = static_cast<std::int16_t>(search_count);
    return true;
  } catch (const FieldError&) {
    return false;
  }
}

void LoadDmcNames(FlossTableState& tables, const std::string& path) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return;
  try {
    ByteReader file(bytes);
    const int count = ReadCount(file, kMinDmcNameBytes);
    std::vector<std::pair<int, std::string>> names;
    for (int i = 0; i < count; ++i) {
      const std::string number = DmcNumberText(file.I16());
      std::string name = ReadPrefixedString(kLength8, file);
      const int record = FindInSortedTable(kDmcNumberKind, number, 1, tables.DmcFlossCount());
      if (record != 0) names.emplace_back(record, std::move(name));
    }
    for (auto& [record, name] : names) tables.DmcFlossNames[record] = std::move(name);
  } catch (const FieldError&) {
    // A damaged file names nothing.
  }
}

// DmcFls3.tbl: the highest code, then one 40-byte record per code 0..that.
bool LoadDmcCodeTableSize(FlossTableState& tables, const std::string& path) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return false;
  try {
    ByteReader file(bytes);
    const std::int16_t size = file.I16();
    if (size < 0 || (std::int64_t{size} + 1) * kDmcCodeRecordBytes > file.Remaining()) return false;
    tables.DmcCodeTableSize = size;
    return true;
  } catch (const FieldError&) {
    return false;
  }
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

void LoadFlossTable(const std::string& path, OneBasedList<BrandFlossEntry>& table, bool text_form) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return;
  try {
    ByteReader file(bytes);
    const int count = ReadCount(file, text_form ? kMinTextEntryBytes : kMinNumberedEntryBytes);
    OneBasedList<BrandFlossEntry> entries;
    entries.Reserve(count);
    for (int i = 0; i < count; ++i) {
      BrandFlossEntry entry;
      if (text_form) {
        entry.FlossNumber = ReadPrefixedString(kLength16, file);
        entry.FlossName = ReadPrefixedString(kLength16, file);
      } else {
        entry.FlossNumber = std::to_string(file.I16());
        entry.FlossName = ReadPrefixedString(kLength8, file);
      }
      entries.Add(entry);
    }
    const auto order = BuildSortIndex(count, [&](int r) -> std::string_view { return entries[r].FlossNumber; });
    for (int k = 1; k <= count; ++k) entries[k].SortIndex = order[static_cast<std::size_t>(k - 1)];
    table = std::move(entries);
  } catch (const FieldError&) {
    // A damaged table is left as if it were missing.
  }
}

void LoadFlossBrands() {
  FlossTableState& tables = FlossTables();
  OneBasedList<FlossBrand> brands;
  std::string bytes;
  bool usable = ReadSmallFile(FlossPath(kBrandListFile), bytes);
  if (usable) {
    try {
      ByteReader file(bytes);
      const int count = ReadCount(file, kMinBrandRecordBytes);
      brands.Reserve(count);
      for (int i = 0; i < count; ++i) {
        FlossBrand brand;
        brand.Code = ReadPrefixedString(kLength16, file);
        brand.MakerBrandId = file.U8();
        brand.CraftProductId = file.U8();
        brand.CraftBrandId = file.U8();
        brand.Description = ReadPrefixedString(kLength16, file);
        brand.ShortName = ReadPrefixedString(kLength16, file);
        brands.Add(brand);
      }
    } catch (const FieldError&) {
      usable = false;
      brands.Clear();
    }
  }
  // A list of no brands is a list; only a missing or damaged one gives DMC.
  if (!usable) brands.Add({"DMC", 0, 0, 0, "DMC Stranded Cotton", "DMC"});
  tables.FlossBrandOrder =
      AsOneBased(BuildSortIndex(brands.Count(), [&](int r) -> std::string_view { return brands[r].Code; }));
  tables.FlossBrands = std::move(brands);
}

void LoadAciColourTable() {
  std::string bytes;
  if (!ReadSmallFile(FlossPath(kAciColourFile), bytes) || static_cast<std::int64_t>(bytes.size()) < kAciColours * 4)
    return;
  ByteReader file(bytes);
  FlossTableState& tables = FlossTables();
  for (int i = 1; i <= kAciColours; ++i) tables.AciColourTable[static_cast<std::size_t>(i)] = file.I32();
}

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
  return kind == kLanguageTextKind ? FindLanguageText(key, low, high) : 0;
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
