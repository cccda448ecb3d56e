/*
 * Checks the conversions between 16-bit floss codes and DMC number texts, names and colours, the
 * completion of palette entries, the search for the nearest thread and the matching of fabric
 * colours. Codes fall into ranges: -1 is erased, -2 to -17 are fabrics, 1 to 4 are special, and
 * "E" numbers are offset by 8192. Lookups go through a global DMC table, which the fixture fills
 * before each test and empties afterwards; some tests replace it midway. The fabric tests at the
 * end run without the fixture.
 */
#include "formats/velmorin/velmorin_floss.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/dmc_table_builder.h"
#include "model/color_arithmetic.h"

namespace {

class VelmorinFlossTest : public testing::Test {
 protected:
  void SetUp() override {
    // The order matters, because the nearest-thread test expects record indices: 310 is 1, B5200
    // is 3, 321 is 5. Blanc has a different colour in each of its five columns, so that reading
    // the wrong column shows.
    DmcTableBuilder()
        .Add("310", "Black", MakeColor(0, 0, 0))
        .Add("Blanc", "White", {MakeColor(1, 1, 1), MakeColor(252, 251, 248), MakeColor(3, 3, 3),
                                MakeColor(4, 4, 4), MakeColor(5, 5, 5)})
        .Add("B5200", "Snow White", MakeColor(255, 255, 255))
        .Add("Ecru", "Ecru", MakeColor(240, 234, 218))
        .Add("321", "Red", MakeColor(199, 43, 59))
        .Add("E3821", "Light Effects Gold", MakeColor(200, 160, 60))
        .Add("Erased", "Listed as erased", MakeColor(120, 30, 200))
        .Install();
  }
  void TearDown() override { DmcTableBuilder().Install(); }
};

// An "E" number is its digits plus 8192: 3821 + 8192 = 12013.
TEST_F(VelmorinFlossTest, LightEffectsCodesBothWays) {
  EXPECT_EQ(VelmorinFlossNumber(12013), "E3821");
  EXPECT_EQ(VelmorinFlossCode("E3821"), 12013);
  DmcFlossRecord record;
  record.NumberText = "E3821";
  EXPECT_EQ(DmcRecordVelmorinCode(record), 12013);
  EXPECT_EQ(VelmorinFlossColor(12013, 2, 0), MakeColor(200, 160, 60));
  EXPECT_EQ(VelmorinFlossName(12013), "Light Effects Gold");
}

TEST_F(VelmorinFlossTest, NumberTextsOfTheSpecialCodes) {
  struct Case {
    std::int16_t code;
    const char* number;
    const char* name;
  };
  // 8192 itself has no digits to show after an "E" and comes out as a plain number; the "E" texts
  // start with 8193. A name falls back to the unknown text when the table lacks the number.
  for (const Case& c : {Case{-1, "Erased", "Listed as erased"}, Case{0, "0", "Unknown Floss Number"},
                        Case{1, "Default", "Default Colour"}, Case{2, "Blanc", "White"},
                        Case{3, "B5200", "Snow White"}, Case{4, "Ecru", "Ecru"}, Case{310, "310", "Black"},
                        Case{8192, "8192", "Unknown Floss Number"}, Case{8193, "E1", "Unknown Floss Number"}}) {
    EXPECT_EQ(VelmorinFlossNumber(c.code), c.number) << c.code;
    EXPECT_EQ(VelmorinFlossName(c.code), c.name) << c.code;
  }
}

// For code -1 only the name comes from the table: its colour stays 0 although the fixture lists
// one, and the fabric colour passed in has no effect.
TEST_F(VelmorinFlossTest, ErasedIsUnknownUnlessTheTableListsIt) {
  EXPECT_EQ(VelmorinFlossColor(-1, 2, MakeColor(10, 20, 30)), 0);
  DmcTableBuilder().Add("310", "Black", 0).Install();
  EXPECT_EQ(VelmorinFlossName(-1), "Unknown Floss Number");
}

TEST_F(VelmorinFlossTest, AnUnlistedNumberIsBlackAndUnknown) {
  EXPECT_EQ(VelmorinFlossNumber(999), "999");
  EXPECT_EQ(VelmorinFlossColor(999, 2, 0), 0);
  EXPECT_EQ(VelmorinFlossName(999), "Unknown Floss Number");
}

TEST_F(VelmorinFlossTest, ColourColumnsOfARecord) {
  for (int column = 1; column <= 5; ++column) {
    // Columns count from 1, and the fixture gave each column but the second a grey of its own
    // number.
    const Color expected = column == 2 ? MakeColor(252, 251, 248) : MakeColor(column, column, column);
    EXPECT_EQ(VelmorinFlossColor(2, column, 0), expected) << column;
  }
  EXPECT_THROW(VelmorinFlossColor(2, 0, 0), std::out_of_range);
  EXPECT_THROW(VelmorinFlossColor(2, 6, 0), std::out_of_range);
}

TEST_F(VelmorinFlossTest, DefaultIsFortyPercentOfTheFabric) {
  // The default colour depends on the fabric passed as the last argument: 0.4 x 230 = 92.
  EXPECT_EQ(VelmorinFlossColor(1, 2, VelmorinFabricOfByte(0).Rgb), MakeColor(92, 92, 92));
  EXPECT_EQ(VelmorinFlossColor(1, 2, MakeColor(255, 255, 255)), MakeColor(102, 102, 102));
  // 0.4 x 5 = 2 and 0.4 x 15 = 6 exactly; 0.4 x 25 = 10; halves go to even.
  EXPECT_EQ(VelmorinFlossColor(1, 2, MakeColor(5, 15, 25)), MakeColor(2, 6, 10));
}

TEST_F(VelmorinFlossTest, FabricCodes) {
  for (int code = -2; code >= -17; --code) {
    // Code -2 is fabric byte 0 and code -17 is byte 15, so -18 would be byte 16, one past the
    // table.
    const VelmorinFabric& fabric = VelmorinFabricOfByte(-code - 2);
    EXPECT_EQ(VelmorinFlossNumber(static_cast<std::int16_t>(code)), fabric.Name) << code;
    EXPECT_EQ(VelmorinFlossColor(static_cast<std::int16_t>(code), 2, 0), fabric.Rgb) << code;
  }
  EXPECT_EQ(VelmorinFlossNumber(-2), "White");
  EXPECT_EQ(VelmorinFlossNumber(-17), "Bright blue");
  EXPECT_EQ(VelmorinFlossColor(-9, 2, 0), MakeColor(90, 90, 90));
  EXPECT_THROW(VelmorinFlossNumber(-18), std::out_of_range);
  EXPECT_THROW(VelmorinFlossColor(-18, 2, 0), std::out_of_range);
  // The lowest 16-bit code has no positive counterpart in 16 bits; it too must be refused and not
  // wrap round to a valid row.
  EXPECT_THROW(VelmorinFlossNumber(-32768), std::out_of_range);
  EXPECT_THROW(VelmorinFabricOfByte(16), std::out_of_range);
  EXPECT_THROW(VelmorinFabricOfByte(-1), std::out_of_range);
}

// The number text alone decides brand, line and ids. The list sets near misses beside the matches:
// "5282" is metallic but "528" and "5200" are stranded cotton, "E321" is Light Effects but a bare
// "E" is not.
TEST_F(VelmorinFlossTest, BrandRows) {
  struct Case {
    const char* number;
    const char* brand;
    const char* line;
    int maker, product, brand_id;
  };
  for (const Case& c : {Case{"5282", "DMM", "DMC Metallic", 0, 254, 1},
                        Case{"5200", "DMC", "DMC Stranded Cotton", 0, 1, 1},
                        Case{"5", "DMC", "DMC Stranded Cotton", 0, 1, 1},
                        Case{"E321", "DLE", "DMC Light Effects", 0, 254, 1},
                        Case{"4030", "DCV", "DMC Color Variations", 0, 254, 1},
                        Case{"115", "DMC", "DMC Variegated", 0, 1, 1},
                        Case{"48", "DMC", "DMC Variegated", 0, 1, 1},
                        Case{"126", "DMC", "DMC Stranded Cotton", 0, 1, 1},
                        Case{"Default", "CUS", "No Associated Brand", 251, 251, 251},
                        Case{"Ecru", "DMC", "DMC Stranded Cotton", 0, 1, 1},
                        Case{"E", "DMC", "DMC Stranded Cotton", 0, 1, 1},
                        Case{"528", "DMC", "DMC Stranded Cotton", 0, 1, 1},
                        Case{"52x9", "DMC", "DMC Variegated", 0, 1, 1}}) {
    PaletteEntry entry;
    entry.FlossNumber[0] = c.number;
    CompleteVelmorinEntry(entry);
    EXPECT_EQ(entry.BrandCode[0], c.brand) << c.number;
    EXPECT_EQ(entry.LineDescription[0], c.line) << c.number;
    EXPECT_EQ(entry.MakerBrandId, c.maker) << c.number;
    EXPECT_EQ(entry.CraftProductId, c.product) << c.number;
    EXPECT_EQ(entry.CraftBrandId, c.brand_id) << c.number;
    EXPECT_EQ(entry.BrandName[0], "DMC") << c.number;
    EXPECT_EQ(entry.SymbolFont, "Arial") << c.number;
  }
}

// Numbers move up by 32, so 1 becomes 33 and 100 becomes 132. 240 would give 272 and is held at
// 255, while 0 stays 0.
TEST_F(VelmorinFlossTest, SymbolNumbersMoveIntoTheCharacterRange) {
  for (auto [number, code] : {std::pair{1, 33}, std::pair{240, 255}, std::pair{0, 0}, std::pair{100, 132}}) {
    PaletteEntry entry;
    entry.FlossNumber[0] = "310";
    entry.SymbolCode = static_cast<std::int16_t>(number);
    CompleteVelmorinEntry(entry);
    EXPECT_EQ(entry.SymbolCode, code) << number;
  }
}

TEST_F(VelmorinFlossTest, NumberTextsToCodes) {
  struct Case {
    const char* text;
    std::int16_t code;
  };
  // Reading stops at the first character that is no digit, so "12a" gives 12 and "Default" gives
  // 0. "E24575" reaches the top of the range, 8192 + 24575 = 32767.
  for (const Case& c : {Case{"Erased", -1}, Case{"Unused", -1}, Case{"Blanc", 2}, Case{"B5200", 3}, Case{"Ecru", 4},
                        Case{"E3821", 12013}, Case{"E", 8192}, Case{"310", 310}, Case{"0", 0}, Case{"Default", 0},
                        Case{"12a", 12}, Case{"E24575", 32767}}) {
    EXPECT_EQ(VelmorinFlossCode(c.text), c.code) << c.text;
  }
  DmcFlossRecord erased;
  erased.NumberText = "Erased";
  // Only the writer's own entries know the name; for a record it is an
  // "E" number without digits.
  EXPECT_EQ(DmcRecordVelmorinCode(erased), 8192);
  // One more than the largest code: 32768 no longer fits and must throw instead of turning
  // negative.
  EXPECT_THROW(VelmorinFlossCode("E24576"), std::out_of_range);
  EXPECT_THROW(VelmorinFlossCode("40000"), std::out_of_range);
}

// The sign is what rules a text out, also behind the "E"; words without digits such as "Ecru"
// pass.
TEST_F(VelmorinFlossTest, ASignedNumberIsNoDmcNumber) {
  for (const char* text : {"-5", "+310", "E-5", "E+3821"}) EXPECT_FALSE(IsUnsignedDmcNumber(text)) << text;
  for (const char* text : {"310", "E3821", "Ecru", "Blanc", "", "Erased"}) EXPECT_TRUE(IsUnsignedDmcNumber(text)) << text;
}

TEST_F(VelmorinFlossTest, CodesSurviveTextAndBack) {
  // The counter is an int because a 16-bit one could not pass 32767 and end the loop.
  for (int code = -1; code <= 32767; ++code) {
    // Code 1 gives the text "Default", which reads back as 0.
    if (code == 1) continue;  // "Default" is written as its own record
    EXPECT_EQ(VelmorinFlossCode(VelmorinFlossNumber(static_cast<std::int16_t>(code))), code) << code;
  }
}

TEST_F(VelmorinFlossTest, NearestDmcRecordByYCbCr) {
  // The search takes luma and chroma, so the lambda first converts the RGB colour channel by
  // channel.
  const auto nearest = [](Color c) {
    const auto r = static_cast<std::int16_t>(RedOf(c)), g = static_cast<std::int16_t>(GreenOf(c)),
               b = static_cast<std::int16_t>(BlueOf(c));
    return NearestDmcRecord(ColorChannel(kChannelY, r, g, b), ColorChannel(kChannelCb, r, g, b),
                            ColorChannel(kChannelCr, r, g, b));
  };
  EXPECT_EQ(nearest(MakeColor(10, 10, 10)), 1);     // 310
  EXPECT_EQ(nearest(MakeColor(254, 254, 254)), 3);  // B5200
  EXPECT_EQ(nearest(MakeColor(190, 40, 60)), 5);    // 321
  // The distance is a sum of squares without a root. Black has Y 0 and both chroma values at 128,
  // which leaves 3 x 3 + 4 x 4.
  EXPECT_EQ(DmcColorDistance(FlossTables().DmcFlossTable[1], 3, 128 + 4, 128), 9 + 16);
  // Only the records the search count covers take part.
  DmcTableBuilder().Add("310", "Black", 0).Add("B5200", "Snow White", MakeColor(255, 255, 255)).Install(1);
  // B5200 would match exactly, but it lies beyond the search count of 1, so black wins.
  EXPECT_EQ(nearest(MakeColor(255, 255, 255)), 1);
  DmcTableBuilder().Install();
  // Records count from 1, so 0 can stand for no record found.
  EXPECT_EQ(nearest(MakeColor(255, 255, 255)), 0);
}

// Both records have the same colour and thus the same distance; a later one must be nearer, not
// just as near, to replace the first.
TEST_F(VelmorinFlossTest, FirstOfEquallyNearRecordsWins) {
  DmcTableBuilder().Add("1", "One", MakeColor(100, 100, 100)).Add("2", "Two", MakeColor(100, 100, 100)).Install();
  EXPECT_EQ(NearestDmcRecord(0, 128, 128), 1);
}

// Modes 3 and 5 look for an exact match and return the fabric byte plus one, so that 0 can mean
// none: white is byte 0 but gives 1. Mode 4 returns the byte of the nearest fabric itself.
// VelmorinFabricByte falls back to the nearest only when no exact match is found.
TEST(VelmorinFabricTest, FabricMatches) {
  EXPECT_EQ(VelmorinFabricByte(MakeColor(255, 255, 255)), 0);  // table A, row 1
  EXPECT_EQ(MatchVelmorinFabric(3, MakeColor(255, 255, 255)), 1);
  EXPECT_EQ(VelmorinFabricByte(MakeColor(230, 230, 230)), 0);  // the fabric table itself
  EXPECT_EQ(MatchVelmorinFabric(3, MakeColor(230, 230, 230)), 0);
  EXPECT_EQ(VelmorinFabricByte(MakeColor(0, 0, 0)), 7);  // table B, row 4
  EXPECT_EQ(MatchVelmorinFabric(3, MakeColor(0, 0, 0)), 0);
  EXPECT_EQ(MatchVelmorinFabric(5, MakeColor(0, 0, 0)), 8);
  // Nothing matches exactly: the nearest of the 16 by Y, Cb, Cr is Beige
  // (distance 133), not White (400).
  for (int mode : {3, 5, 6}) EXPECT_EQ(MatchVelmorinFabric(mode, MakeColor(250, 250, 250)), 0) << mode;
  EXPECT_EQ(VelmorinFabricByte(MakeColor(250, 250, 250)), 13);
  EXPECT_EQ(MatchVelmorinFabric(4, MakeColor(250, 250, 250)), 13);
  EXPECT_EQ(VelmorinFabricByte(MakeColor(170, 30, 60)), 6);  // near Red
  EXPECT_EQ(VelmorinFabricByte(MakeColor(92, 92, 92)), 10);   // table A before the nearest (Black)
  EXPECT_EQ(VelmorinFabricByte(MakeColor(0, 141, 64)), 8);    // table C only
  // Mode 0 goes the other way, from a number counted from 1 to its colour: 8 is byte 7. Past the
  // 16 fabrics it gives 0.
  EXPECT_EQ(MatchVelmorinFabric(0, 8), MakeColor(90, 90, 90));
  EXPECT_EQ(MatchVelmorinFabric(0, 17), 0);
  EXPECT_EQ(MatchVelmorinFabric(1, 0), 0);
}

TEST(VelmorinFabricTest, EveryTableRowGivesItsByte) {
  // Compares colours and not bytes, so the check also holds if the match tables lead to another
  // row of the same colour.
  for (const VelmorinFabric& fabric : kVelmorinFabrics)
    EXPECT_EQ(kVelmorinFabrics[VelmorinFabricByte(fabric.Rgb)].Rgb, fabric.Rgb) << fabric.Name;
  // The first table that lists a colour decides.
  for (const auto& row : kFabricMatchTableA) EXPECT_EQ(VelmorinFabricByte(row.Rgb), row.FabricByte);
  for (const auto& row : kFabricMatchTableC) {
    // Tables A and B are asked before C, so a row of C decides only for a colour that neither of
    // them lists.
    if (MatchVelmorinFabric(3, row.Rgb) == 0 && MatchVelmorinFabric(5, row.Rgb) == 0) {
      EXPECT_EQ(VelmorinFabricByte(row.Rgb), row.FabricByte);
    }
  }
}

}  // namespace
