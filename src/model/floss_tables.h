#pragma once
// The floss (thread) tables of the Floss folder: the brand list, the DMC
// colour table with its names, the brand colour tables, the brand alias table
// and the AutoCAD colours. Loaded once at start-up and read-only afterwards,
// except the alias table, which the embroidery code reloads when it needs it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/one_based_list.h"
#include "model/aci_colour_table.h"
#include "model/color.h"

struct FlossBrand {
  std::string Code;  // the key: three upper-case letters such as "DMC"
  std::uint8_t MakerBrandId = 0;    // Pattern Maker numbering
  std::uint8_t CraftProductId = 0;  // StitchCraft product line
  std::uint8_t CraftBrandId = 0;    // StitchCraft brand
  std::string Description;  // brand and line, "DMC Stranded Cotton"
  std::string ShortName;    // "DMC"
};

struct DmcFlossRecord {
  // Colours 1..5 ([0]..[4]); colour 2 is the thread's colour, the others the
  // variants the Velmorin readers pick by position.
  std::array<Color, 5> RgbValues{};
  std::string NumberText;  // "310", "Blanc", "B5200", "Ecru", "E" + digits
  // Y, Cb and Cr of the thread colour, for the nearest-colour searches.
  std::uint8_t LumaY = 0;
  std::uint8_t ChromaCb = 0;
  std::uint8_t ChromaCr = 0;

  Color RgbValue(int column) const { return RgbValues.at(static_cast<std::size_t>(column - 1)); }
  Color Rgb() const { return RgbValues[1]; }
};

// An entry of a brand colour table (numbered or text form) or of the alias
// table (key and value).
struct BrandFlossEntry {
  std::string FlossNumber;  // the key
  std::string FlossName;
  // Entry i holds the number of the record that stands i-th in key order.
  std::int16_t SortIndex = 0;
};

// The brand colour tables in the order of FlossTableCounts.
enum FlossTableIndex : int {
  kAnchorTable = 0,
  kCoatsTable = 1,
  kMadeiraTable = 2,
  kAnchorAltTable = 3,
  kDmcLightEffectsTable = 4,
  kAppletonTable = 5,
  kRajmahalTable = 6,
  kBrandAliasTable = 7,
};

// The table argument of FindInSortedTable.
enum FlossTableKind : int {
  kLanguageTextKind = 0,
  kDmcColourKind = 1,
  kDmcNumberKind = 2,
  kAnchorKind = 3,
  kCoatsKind = 4,
  kFlossBrandKind = 5,
  kMadeiraKind = 6,
  kAnchorAltKind = 7,
  kDmcLightEffectsKind = 8,
  kAppletonKind = 9,
  kRajmahalKind = 10,
  kBrandAliasKind = 11,
};

struct FlossTableState {
  OneBasedList<FlossBrand> FlossBrands;
  OneBasedList<std::int16_t> FlossBrandOrder;
  OneBasedList<DmcFlossRecord> DmcFlossTable;
  OneBasedList<std::string> DmcFlossNames;
  // The DMC records in the order of their number texts, and in the order
  // of their thread colour (value 2) as eight decimal digits.
  OneBasedList<std::int16_t> DmcFlossOrder;
  OneBasedList<std::int16_t> DmcFlossColorOrder;
  std::int16_t DmcSearchCount = 0;
  std::int16_t DmcCodeTableSize = 0;
  // Indexed by FlossTableIndex.
  std::array<OneBasedList<BrandFlossEntry>, 8> BrandTables;
  // AutoCAD colour indexes 1..255; entry 0 unused. The built-in table until
  // AcadFls1.tbl replaces it.
  std::array<Color, 256> AciColourTable = kBuiltInAciColours;

  int FlossBrandCount() const { return FlossBrands.Count(); }
  int DmcFlossCount() const { return DmcFlossTable.Count(); }
  int FlossTableCounts(int index) const { return BrandTables.at(static_cast<std::size_t>(index)).Count(); }

  OneBasedList<BrandFlossEntry>& AnchorFlossTable() { return BrandTables[kAnchorTable]; }
  OneBasedList<BrandFlossEntry>& CoatsFlossTable() { return BrandTables[kCoatsTable]; }
  OneBasedList<BrandFlossEntry>& MadeiraFlossTable() { return BrandTables[kMadeiraTable]; }
  OneBasedList<BrandFlossEntry>& AnchorAltFlossTable() { return BrandTables[kAnchorAltTable]; }
  OneBasedList<BrandFlossEntry>& DmcLightEffectsTable() { return BrandTables[kDmcLightEffectsTable]; }
  OneBasedList<BrandFlossEntry>& AppletonFlossTable() { return BrandTables[kAppletonTable]; }
  OneBasedList<BrandFlossEntry>& RajmahalFlossTable() { return BrandTables[kRajmahalTable]; }
  OneBasedList<BrandFlossEntry>& BrandAliasTable() { return BrandTables[kBrandAliasTable]; }
};

FlossTableState& FlossTables();

// The files of the Floss folder.
inline constexpr std::string_view kBrandListFile = "PalKeys.tbl";
inline constexpr std::string_view kDmcTableFile = "DmcFls1.tbl";
inline constexpr std::string_view kDmcNamesFile = "DmcFls2.tbl";
inline constexpr std::string_view kDmcCodesFile = "DmcFls3.tbl";
inline constexpr std::string_view kAciColourFile = "AcadFls1.tbl";
inline constexpr std::string_view kBrandAliasFile = "SwpMap1.tbl";
// The brand colour tables in the order of FlossTableIndex 0..6.
inline constexpr std::array<std::string_view, 7> kBrandTableFiles{
    "AncFls1.tbl", "JpcFls1.tbl", "MadFls1.tbl", "AnwFls1.tbl",
    "DmlFls1.tbl", "AppFls1.tbl", "RajFls1.tbl"};

// Fills a brand colour table (numbered form: 16-bit number, 8-bit-length
// name) or the alias table (text form: two 16-bit-length texts) and its sort
// index. A missing file leaves the table as it was. A file that ends before
// the entries its count announces (or at a negative length) gives the
// entries it holds; the rest have empty texts.
void LoadFlossTable(const std::string& path, OneBasedList<BrandFlossEntry>& table, bool text_form);

// Fills FlossBrands and FlossBrandOrder from PalKeys.tbl, a short file as
// far as it goes (the brands past its end are empty); without the file the
// list holds DMC alone.
void LoadFlossBrands();

// Fills AciColourTable from AcadFls1.tbl of MainState().FlossFolder; a
// missing or short file leaves the table as it was (at start-up the
// built-in one). The start-up's load
// calls it; tools and tests that read drawings call it alone.
void LoadAciColourTable();

// The start-up's load of every floss table from MainState().FlossFolder; sets
// MainState().DmcTableFound and DmcCodesFound from whether DmcFls1.tbl and
// DmcFls3.tbl can be read. A file shorter than its counts loads what it
// holds, with empty texts and zero numbers for the missing entries.
void LoadAllFlossTables();

// The record whose key equals `key` in the table of `kind`, searched by
// halving over low..high through the table's sort index; 0 when there is
// none. Texts compare by character codes, case-sensitive. Kinds 0 and 1 (a
// DMC thread colour) take a numeric key, the others a text; a key of the
// other type finds nothing.
int FindInSortedTable(int kind, std::int32_t key, int low, int high);
int FindInSortedTable(int kind, std::string_view key, int low, int high);

// The DMC number text of a code of DmcFls2.tbl: 2 "Blanc", 3 "B5200",
// 4 "Ecru", 8193 and above "E" + (code - 8192), any other its decimal text.
std::string DmcNumberText(std::int32_t code);

// The key of the DMC colour order: the colour as eight decimal digits with
// leading zeros.
std::string DmcColourKey(Color colour);
