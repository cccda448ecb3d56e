/*
 * Checks how a palette entry read from a chart is turned into the program's own terms: brand,
 * floss number, name and symbol code. Most tests put one entry into a fresh model, run
 * NormalizeUrsaFloss on it and look at what it became, relying on the two brands that SetUp lists.
 * Version 3 symbols also need a map, which is either parsed from built bytes or loaded from the
 * floss folder. The last test goes the other way and reads symbol numbers out of the bytes of an
 * encoded chart.
 */
#include "formats/winstitch/winstitch_floss.h"

#include <gtest/gtest.h>

#include "formats/winstitch/winstitch_chart_writer.h"
#include "formats/winstitch/winstitch_format.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "winstitch_test_files.h"

namespace {

class UrsaFloss : public WinStitchTest {
 protected:
  // Fills only the first thread of entry 1 and returns a copy of the entry. With the default map
  // no pairs are listed, so a version 3 symbol in range falls back to 32.
  PaletteEntry Normalized(const std::string& brand, const std::string& number, int symbol, bool version3,
                          const UrsaSymbolMap& map = {}) {
    PatternModel m = Fresh();
    PaletteEntry& e = m.Palette[1];
    e.BrandCode[0] = brand;
    e.FlossNumber[0] = number;
    e.FlossName[0] = "Name";
    e.SymbolCode = static_cast<std::int16_t>(symbol);
    NormalizeUrsaFloss(m, 1, version3, map);
    return m.Palette[1];
  }
};

TEST_F(UrsaFloss, DmcNumbers) {
  struct Case {
    const char* number;
    const char* written;
    const char* name;
  };
  // Number 1 replaces the name as well as the number, while 0 becomes 310 and keeps its name. The
  // letters are matched without regard to case, as b5200 and ecru show.
  for (const Case& c : {Case{"1", "Blanc", "White"}, Case{"0", "310", "Name"}, Case{"5200", "B5200", "Name"},
                        Case{"b5200", "B5200", "Name"}, Case{"ecru", "Ecru", "Name"}, Case{"321", "321", "Name"}}) {
    const PaletteEntry e = Normalized("DMC", c.number, 0, false);
    EXPECT_EQ(e.FlossNumber[0], c.written) << c.number;
    EXPECT_EQ(e.FlossName[0], c.name) << c.number;
    EXPECT_EQ(e.BrandName[0], "DMC");
    EXPECT_EQ(e.LineDescription[0], "DMC Stranded Cotton");
    EXPECT_EQ(e.CraftProductId, 1);
  }
  // The DMC rules belong to DMC alone.
  EXPECT_EQ(Normalized("ANC", "1", 0, false).FlossNumber[0], "1");
}

// SetUp lists just ANC and DMC, so XYZ and the empty code both miss the table and must give the
// same custom entry.
TEST_F(UrsaFloss, AnUnlistedBrandIsCustom) {
  for (const char* brand : {"XYZ", ""}) {
    const PaletteEntry e = Normalized(brand, "12", 0, false);
    EXPECT_EQ(e.BrandCode[0], "CUS");
    EXPECT_EQ(e.BrandName[0], "Unknown");
    EXPECT_EQ(e.LineDescription[0], "Unknown");
    EXPECT_EQ(e.MakerBrandId, 253);
    EXPECT_EQ(e.CraftProductId, 254);
    EXPECT_EQ(e.CraftBrandId, 254);
    EXPECT_EQ(e.SymbolFont, "Ursa Software");
  }
}

// The entry is a blend of two DMC threads. The second one keeps b5200 in lower case, although the
// same number in the first thread would become B5200.
TEST_F(UrsaFloss, TheBlendThreadIsLeftAlone) {
  PatternModel m = Fresh();
  m.Palette[1].BrandCode = {"DMC", "DMC"};
  m.Palette[1].LineDescription[1] = "kept";
  m.Palette[1].FlossNumber[1] = "b5200";
  NormalizeUrsaFloss(m, 1, false, {});
  EXPECT_EQ(m.Palette[1].FlossNumber[1], "b5200");
  EXPECT_EQ(m.Palette[1].BrandCode[1], "DMC");
  EXPECT_EQ(m.Palette[1].LineDescription[1], "kept");
}

TEST_F(UrsaFloss, SymbolsOfTheOlderNumberingAreLimited) {
  struct Case {
    int symbol;
    int code;
  };
  // Values outside a byte are brought to its nearest end: 300 gives 255 and -5 gives 0. Code 20 is
  // raised to 32, yet 0 stays 0.
  for (const Case& c : {Case{20, 32}, Case{300, 255}, Case{-5, 0}, Case{0, 0}, Case{33, 33}, Case{255, 255}})
    EXPECT_EQ(Normalized("DMC", "310", c.symbol, false).SymbolCode, c.code) << c.symbol;
}

TEST_F(UrsaFloss, SymbolsOfTheVersion3NumberingGoThroughTheMap) {
  // Each pair is the program's code and then the file's number, so 10 is claimed by both 65 and
  // 66, and 70 stands for number 0.
  const UrsaSymbolMap map = ParseUrsaSymbolMap(SymbolMapFile({{65, 10}, {66, 10}, {70, 0}}));
  EXPECT_EQ(Normalized("DMC", "310", 10, true, map).SymbolCode, 66);  // the later pair wins
  EXPECT_EQ(Normalized("DMC", "310", 11, true, map).SymbolCode, 32);  // not listed
  EXPECT_EQ(Normalized("DMC", "310", 0, true, map).SymbolCode, 70);
  EXPECT_EQ(Normalized("DMC", "310", -5, true, map).SymbolCode, 70);  // as number 0
  EXPECT_EQ(Normalized("DMC", "310", 10, true, {}).SymbolCode, 32);   // without a map file
  // Unlike the older numbering, where 300 is cut to 255, a number above the map's range is an
  // error here.
  EXPECT_THROW(Normalized("DMC", "310", 256, true, map), FieldError);
}

// One parse fills two tables. File number 10 can lead to one code only, the later 66, but both 65
// and 66 lead back to 10. Unlisted entries are 32 in one direction and 0 in the other.
TEST_F(UrsaFloss, MapFilesBothWays) {
  const UrsaSymbolMap map = ParseUrsaSymbolMap(SymbolMapFile({{65, 10}, {66, 10}}));
  EXPECT_EQ(map.ProgramCode[10], 66);
  EXPECT_EQ(map.FileSymbol[65], 10);
  EXPECT_EQ(map.FileSymbol[66], 10);
  EXPECT_EQ(map.FileSymbol[67], 0);
  EXPECT_EQ(map.ProgramCode[11], 32);
  // A count beyond the pairs, a negative count, a short file: what is there.
  const UrsaSymbolMap longer = ParseUrsaSymbolMap(ByteBuilder().I16(5).U8(65).U8(10).U8(66).Data());
  // The count promises five pairs but the bytes end after 65, 10 and a lone 66. The half pair is
  // dropped, so 10 still means 65.
  EXPECT_EQ(longer.ProgramCode[10], 65);
  EXPECT_EQ(ParseUrsaSymbolMap(ByteBuilder().I16(-1).U8(65).U8(10).Data()).ProgramCode[10], 32);
  EXPECT_EQ(ParseUrsaSymbolMap("\x01").ProgramCode[0], 32);
}

TEST_F(UrsaFloss, TheMapFileOfTheFlossFolder) {
  // SetUp leaves the floss folder empty, so the first load finds no map and gives 32. The second
  // load must see the file just written.
  EXPECT_EQ(LoadUrsaSymbolMap().ProgramCode[10], 32);
  WriteSymbolMap({{65, 10}, {66, 10}});
  EXPECT_EQ(LoadUrsaSymbolMap().ProgramCode[10], 66);
}

TEST_F(UrsaFloss, AVersion3ChartWritesTheMapsNumbers) {
  WriteSymbolMap({{65, 10}, {66, 10}});
  ModelBuilder m;
  m.Chart(1, 1).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0).AddColor(3, "DMC", "666", 0);
  m.Symbol(1, 65, "Ursa Software").Symbol(2, 66, "Ursa Software").Symbol(3, 67, "Ursa Software");
  const std::string bytes = EncodeWinStitchChart(m.Model(), winstitch::kChartVersion300);
  auto symbol = [&bytes](int record) {
    // The header of a 3.00 chart without back stitches or knots ends at 711. Six bytes of palette
    // head follow, then records of 341 bytes, where record 0 is the fabric and the symbol follows
    // a 4-byte colour. Record 1 has its symbol at 711 + 6 + 341 + 4 = 1062.
    const std::size_t at = 711 + 6 + 341 * static_cast<std::size_t>(record) + 4;
    return static_cast<int>(static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
  };
  EXPECT_EQ(symbol(1), 10);
  EXPECT_EQ(symbol(2), 10);
  EXPECT_EQ(symbol(3), 0);  // a code the map does not list
  // Version 1.00 writes the program's codes as they are.
  const std::string older = EncodeWinStitchChart(m.Model(), winstitch::kChartVersion100);
  // The 1.00 header lacks the 150 bytes that 3.00 has after the notes, so the palette starts at
  // 561 instead of 711.
  EXPECT_EQ(static_cast<std::uint8_t>(older[561 + 6 + 341 + 4]), 65);
}

}  // namespace
