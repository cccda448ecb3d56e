/*
 * Pins down the small rules for single fields of a Cross Stitch Pro file: version texts, format
 * marks, colour adjustment, floss entries and cell records. Each test passes literal values to the
 * function concerned and compares the result. No fixture or global setting is involved, so the
 * tests do not depend on their order.
 */
#include "formats/crossstitchpro/xspro_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "base/field_error.h"
#include "xspro_test_file.h"

namespace {

// The first number is a version in hundredths written without trailing zeros, so 130 gives "1.3"
// and 100 gives "1", while 7 keeps its inner zero as "0.07". The build number is padded to three
// digits.
TEST(XSProFields, VersionTexts) {
  EXPECT_EQ(XSProVersionText(133, 16), "1.33.016");
  EXPECT_EQ(XSProVersionText(132, 115), "1.32.115");
  EXPECT_EQ(XSProVersionText(130, 5), "1.3.005");
  EXPECT_EQ(XSProVersionText(100, 0), "1.000");
  EXPECT_EQ(XSProVersionText(7, 255), "0.07.255");
}

// Support goes by the exact text, not by a range or a prefix: 1.33.005 is accepted and 1.33.006 is
// not, and "1.33.0146" fails although it begins with the accepted 1.33.014.
TEST(XSProFields, SupportedVersions) {
  for (const char* v : {"1.33.027", "1.32.115", "1.33.014", "1.33.016", "1.33.024", "1.33.026", "1.33.003",
                        "1.33.004", "1.33.005", "1.33.008"})
    EXPECT_TRUE(IsXSProVersionSupported(v)) << v;
  for (const char* v : {"1.33.099", "1.33.006", "1.33.007", "1.33.015", "1.33.034", "1.32.016", "1.33.115",
                        "1.33.0146", "1.33", ""})
    EXPECT_FALSE(IsXSProVersionSupported(v)) << v;
}

// A valid mark does not by itself mean adjusted colours, and the version can decide: 0x33333333
// means adjusted in version 133 but not in 132.
TEST(XSProFields, FormatMarksAndAdjustedColours) {
  EXPECT_TRUE(IsXSProFormatMark(0x3D70A3D7));
  EXPECT_TRUE(IsXSProFormatMark(0x66666666));
  EXPECT_FALSE(IsXSProFormatMark(0));
  EXPECT_FALSE(IsXSProFormatMark(0x12345678));
  EXPECT_FALSE(XSProColorsAdjusted(133, 0x3D70A3D7));
  EXPECT_TRUE(XSProColorsAdjusted(133, 0x33333333));
  EXPECT_FALSE(XSProColorsAdjusted(132, 0x33333333));
  for (std::uint8_t version : {132, 133}) {
    EXPECT_TRUE(XSProColorsAdjusted(version, 0xE147AE14)) << int(version);
    EXPECT_TRUE(XSProColorsAdjusted(version, 0xB851EB85)) << int(version);
  }
}

// The top byte is a signed k with f = 1 - k / 100: 0x0A gives 0.9 and 0xF6, which is -10, gives
// 1.1. The lower three bytes are the inverted colour, red lowest. 0xFFFFFF inverts to 0, so no
// factor can lift it.
TEST(XSProFields, ColourAdjustment) {
  // f = 0.9 as a 32-bit float, just below 0.9: 255 x f rounds to 229.
  EXPECT_EQ(AdjustXSProColor(0x0A000000), 0xE5E5E5);
  EXPECT_EQ(AdjustXSProColor(static_cast<std::int32_t>(0xF6FFFFFF)), 0);
  // k = 0: the inverted colour with its two smaller channels lowered by the
  // spread. Inverted (200, 100, 50): spread 150, red the largest.
  EXPECT_EQ(AdjustXSProColor(0xFFFFFF - (200 | 100 << 8 | 50 << 16)), 200 | 0 << 8 | 0 << 16);
  // Green the largest: (100, 220, 200) gives (-20, 220, 80), kept at 0.
  EXPECT_EQ(AdjustXSProColor(0xFFFFFF - (100 | 220 << 8 | 200 << 16)), 0 | 220 << 8 | 80 << 16);
  // Blue the largest: (10, 20, 30) gives (-10, 0, 30).
  EXPECT_EQ(AdjustXSProColor(0xFFFFFF - (10 | 20 << 8 | 30 << 16)), 30 << 16);
  // k = -128: f = 2.28 lifts a channel past 255; kept at 255.
  EXPECT_EQ(AdjustXSProColor(static_cast<std::int32_t>(0x80000000 | (0xFFFFFF - 200))), 255);
  // 5 x f is just under 4.5.
  EXPECT_EQ(AdjustXSProColor(0x0A000000 | (0xFFFFFF - 5)) & 0xFF, 4);
}

TEST(XSProFields, FlossEntries) {
  struct Case {
    std::string number, name;
    int index;
    std::string number_after, name_after;
  };
  // Columns are number, name, index, then the expected number and name. A leading colon is
  // dropped, "000" replaces even a given name, and an entry with neither number nor name takes its
  // number from the index, 12 giving "#12".
  const Case cases[] = {
      {"310", "Black", 1, "310", "Black"},
      {":310", "Black", 2, "310", "Black"},
      {"ecrut", "", 3, "Ecru", "Ecru"},
      {"000", "Snow", 4, "Blanc", "White"},
      {"", "", 12, "#12", "Unknown floss number"},
      {"b5200", "Snow white", 5, "B5200", "Snow white"},
  };
  for (const Case& c : cases) {
    PaletteEntry e;
    e.FlossNumber[0] = c.number;
    e.FlossName[0] = c.name;
    CompleteXSProFlossEntry(e, c.index);
    EXPECT_EQ(e.FlossNumber[0], c.number_after) << c.number;
    EXPECT_EQ(e.FlossName[0], c.name_after) << c.number;
    EXPECT_EQ(e.BrandCode[0], "DMC");
    EXPECT_EQ(e.BrandName[0], "DMC");
    EXPECT_EQ(e.LineDescription[0], "DMC");
    EXPECT_EQ(e.MakerBrandId, 0);
    EXPECT_EQ(e.CraftProductId, 1);
    EXPECT_EQ(e.CraftBrandId, 1);
    EXPECT_EQ(e.SymbolFont, "Cross Stitch 2");
    // Symbol codes follow the index from 33, the first character after the space.
    EXPECT_EQ(e.SymbolCode, c.index + 32);
  }
}

TEST(XSProFields, CellRecords) {
  struct Case {
    std::string bytes;
    StitchCell cell;
    int length;
  };
  // Kind 0 with equal colours fills the cell; with different ones it sets the second and third
  // quarters. In five-byte records the third colour byte is stored 3 too high and belongs to the
  // fourth quarter, the last byte to the third: {10, 1, 2, 6, 4} gives 1, 2, 4 and 6 - 3 = 3.
  const Case cases[] = {
      {CellBytes({255, 9, 9}), {}, 1},
      {CellBytes({0, 5, 5}), {5, 5, 5, 5, 0}, 3},
      {CellBytes({0, 5, 7}), {0, 5, 7, 0, 0}, 3},
      {CellBytes({1, 5, 0}), {5, 0, 0, 0, 0}, 3},
      {CellBytes({1, 5, 5}), {5, 5, 5, 5, 0}, 3},
      {CellBytes({2, 5, 7}), {5, 7, 7, 5, 0}, 3},
      {CellBytes({10, 1, 2, 6, 4}), {1, 2, 4, 3, 0}, 5},
      {CellBytes({3, 0, 0, 3, 0}), {}, 5},
      {CellBytes({254, 9, 0, 255, 8}), {9, 0, 8, 252, 0}, 5},
  };
  for (const Case& c : cases) {
    // Starts from ones so that a field the decoder fails to write, zeros included, shows up as a
    // leftover 1.
    StitchCell cell{1, 1, 1, 1, 1};
    EXPECT_EQ(DecodeXSProCell(c.bytes, cell), c.length) << int(c.bytes[0]);
    EXPECT_EQ(cell, c.cell) << int(c.bytes[0]);
  }
  StitchCell cell;
  // A third colour byte below 3, or a record cut short, fails.
  EXPECT_THROW(DecodeXSProCell(CellBytes({10, 1, 2, 2, 4}), cell), FieldError);
  EXPECT_THROW(DecodeXSProCell(CellBytes({10, 1, 2, 6}), cell), FieldError);
  EXPECT_THROW(DecodeXSProCell(CellBytes({0, 1}), cell), FieldError);
  EXPECT_THROW(DecodeXSProCell("", cell), FieldError);
}

}  // namespace
