/*
 * Checks how the bytes of a board become a palette, a grid, a size and a version in PatternModel,
 * and which bytes are refused. Tests take a six-pixel board, change a few of its fields, turn it
 * into bytes with BuildBoard and pass them to ReadBoard, which reads into a fresh model. The last
 * test goes through ReadPixelHobbyFile instead, which finds its file by the path in MainState().
 * That state is global, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/pixelhobby/pixelhobby_reader.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "model/main_state.h"
#include "pixelhobby_test_files.h"

namespace {

using PixelHobbyReader = PixelHobbyTest;

// A pixel counts only with bit 9 (0x200) set; its low byte is then a record index from 0, and the
// palette entry is one higher. So 0x201 gives entry 2, while 0x000 and 0x0FF leave their cells
// empty. The pixels run row by row, three to a row.
BoardFields SmallBoard() {
  BoardFields s;
  s.PlateWidth = 3;
  s.PlateHeight = 2;
  s.Colours = {{"100", 0xF0F0F0}, {"a12", 0x2020C0}};
  s.Pixels = {0x200, 0x201, 0x000, 0x201, 0x0FF, 0x200};
  return s;
}

TEST_F(PixelHobbyReader, PixelsBecomeFullCrossesOfPixelHobbyColours) {
  PatternModel m;
  ASSERT_TRUE(ReadBoard(BuildBoard(SmallBoard()), m));
  EXPECT_EQ(m.LoadedFormatVariant, 1);
  EXPECT_EQ(m.PatternWidth, 3);
  EXPECT_EQ(m.PatternHeight, 2);
  EXPECT_EQ(m.FabricCountX, 10);
  EXPECT_EQ(m.FabricCountY, 10);
  ASSERT_EQ(m.ColorCount, 2);
  const PaletteEntry& first = m.Palette[1];
  EXPECT_EQ(first.MakerBrandId, 82);
  EXPECT_EQ(first.BrandCode[0], "PIX");
  EXPECT_EQ(first.BrandName[0], "PixelHobby");
  EXPECT_EQ(first.LineDescription[0], "PixelHobby");
  EXPECT_EQ(first.FlossNumber[0], "100");
  EXPECT_EQ(first.FlossName[0], "");
  EXPECT_EQ(first.Rgb[0], 0xF0F0F0);
  EXPECT_EQ(first.SymbolFont, "Arial");
  // Symbols are numbered by entry from 33, so entry 1 gets 33 and entry 2 gets 34.
  EXPECT_EQ(first.SymbolCode, 33);
  EXPECT_EQ(m.Palette[2].SymbolCode, 34);
  EXPECT_EQ(m.Palette[2].FlossNumber[0], "A12");  // title case, as every mapped brand
  EXPECT_EQ(first.StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 1, 1, 1}));
  EXPECT_EQ(first.UsageFlags, kUsedByCells);
  EXPECT_EQ(m.Palette[2].UsageFlags, kUsedByCells);
  const StitchCell one{1, 1, 1, 1, 0};
  const StitchCell two{2, 2, 2, 2, 0};
  EXPECT_EQ(m.Grid.Get(1, 1), one);
  EXPECT_EQ(m.Grid.Get(2, 1), two);
  EXPECT_TRUE(m.Grid.Get(3, 1).IsEmpty());  // no bit 9: no pixel
  EXPECT_EQ(m.Grid.Get(1, 2), two);
  EXPECT_TRUE(m.Grid.Get(2, 2).IsEmpty());  // 0xFF without bit 9
  EXPECT_EQ(m.Grid.Get(3, 2), one);
}

TEST_F(PixelHobbyReader, APixelBeyondTheColourRecordsKeepsItsEntry) {
  BoardFields s = SmallBoard();
  // The low byte 2 gives entry 2 + 1 = 3. ColorCount stays 2, yet the cell keeps entry 3 and that
  // entry is marked as used.
  s.Pixels[2] = 0x202;  // entry 3 of two records
  PatternModel m;
  ASSERT_TRUE(ReadBoard(BuildBoard(s), m));
  EXPECT_EQ(m.ColorCount, 2);
  EXPECT_EQ(m.Grid.Get(3, 1), (StitchCell{3, 3, 3, 3, 0}));
  EXPECT_EQ(m.Palette[3].UsageFlags, kUsedByCells);
}

TEST_F(PixelHobbyReader, AColourNoPixelUsesStaysUnused) {
  BoardFields s = SmallBoard();
  // All six pixels name record 0, so nothing marks entry 2, though its record is still loaded.
  s.Pixels = {0x200, 0x200, 0x200, 0x200, 0x200, 0x200};
  PatternModel m;
  ASSERT_TRUE(ReadBoard(BuildBoard(s), m));
  EXPECT_EQ(m.Palette[1].UsageFlags, kUsedByCells);
  EXPECT_EQ(m.Palette[2].UsageFlags, 0);
}

TEST_F(PixelHobbyReader, VersionsOfBothHeaders) {
  struct Case {
    std::int32_t first, second;
    const char* text;
    float real;
  };
  // Each header number splits into two unsigned 16-bit halves, high half first: 0x0001003C gives 1
  // and 0x3C = 60. The -1 and 0x7FFF8000 case shows that no half may come out negative. The real
  // version is the high half of the first number alone.
  for (const Case& c : {Case{0x00010007, 0x00010001, "1.7.1.1", 1}, Case{0x00020000, 0x0001003C, "2.0.1.60", 2},
                        Case{-1, 0x7FFF8000, "65535.65535.32767.32768", 65535}}) {
    BoardFields s = SmallBoard();
    s.VersionFirst = c.first;
    s.VersionSecond = c.second;
    PatternModel m;
    ASSERT_TRUE(ReadBoard(BuildBoard(s), m)) << c.text;
    EXPECT_EQ(m.FileVersionText, c.text);
    EXPECT_EQ(m.FileVersionReal, c.real);
  }
}

// The version is stored even when the magic is refused, but the size is not: the width stays at
// the 0 of the fresh model.
TEST_F(PixelHobbyReader, AWrongMagicKeepsTheVersionAndFails) {
  BoardFields s = SmallBoard();
  s.Magic = "MDHQ";
  PatternModel m;
  EXPECT_FALSE(ReadBoard(BuildBoard(s), m));
  EXPECT_EQ(m.FileVersionText, "2.0.1.60");
  EXPECT_EQ(m.LoadedFormatVariant, 1);
  EXPECT_EQ(m.PatternWidth, 0);
}

// The swapped sides must still multiply to six pixels, because SmallBoard's pixel list is left as
// it is.
TEST_F(PixelHobbyReader, AnyOrientationButZeroSwapsThePlateSides) {
  for (std::int32_t orientation : {1, 2, -1}) {
    BoardFields s = SmallBoard();
    s.Orientation = orientation;
    s.PlateWidth = 2;  // stands 3 wide and 2 high once swapped
    s.PlateHeight = 3;
    PatternModel m;
    ASSERT_TRUE(ReadBoard(BuildBoard(s), m)) << orientation;
    EXPECT_EQ(m.PatternWidth, 3);
    EXPECT_EQ(m.PatternHeight, 2);
  }
  // With orientation 0 the sides stay as given: 2 plates of width 1 make 2 columns, and 1 plate of
  // height 3 makes 3 rows.
  BoardFields lying = SmallBoard();
  lying.Across = 2;
  lying.PlateWidth = 1;
  lying.PlateHeight = 3;
  PatternModel m;
  ASSERT_TRUE(ReadBoard(BuildBoard(lying), m));
  EXPECT_EQ(m.PatternWidth, 2);
  EXPECT_EQ(m.PatternHeight, 3);
}

TEST_F(PixelHobbyReader, NumbersEndAtTheirFirstNul) {
  BoardFields s = SmallBoard();
  // The explicit lengths carry the NUL into the string; without them the constructor would stop
  // there and the bytes behind it would never reach the file.
  s.Colours[0].Number = std::string("77\0junk", 7);
  s.Colours[1].Number = std::string("\0" "88", 3);
  PatternModel m;
  ASSERT_TRUE(ReadBoard(BuildBoard(s), m));
  EXPECT_EQ(m.Palette[1].FlossNumber[0], "77");
  EXPECT_EQ(m.Palette[2].FlossNumber[0], "");
}

TEST_F(PixelHobbyReader, ScanAndSizeOnlyReadTheWholeBoard) {
  const std::string bytes = BuildBoard(SmallBoard());
  PatternModel whole;
  ASSERT_TRUE(ReadBoard(bytes, whole));
  // One flag is set per round. Neither shortens the read here: the colours and the last cell must
  // be there as in a plain read.
  for (int mode = 0; mode < 2; ++mode) {
    MainState().ScanOnlyMode = mode == 0;
    MainState().SizeOnlyMode = mode == 1;
    PatternModel m;
    ASSERT_TRUE(ReadBoard(bytes, m));
    EXPECT_EQ(m.ColorCount, 2);
    EXPECT_EQ(m.Grid.Get(3, 2), whole.Grid.Get(3, 2));
  }
}

// Sides are worked out in 64 bits and refused outside 1..4000 before the
// grid is allocated; counts and pixels are checked against the palette
// and the bytes left.
TEST_F(PixelHobbyReader, HostileHeadersFail) {
  struct Case {
    const char* what;
    BoardFields fields;
  };
  std::vector<Case> cases;
  // Each case starts from a new SmallBoard, which reads well by itself, so a refusal comes from
  // the change made here.
  auto add = [&cases](const char* what, auto change) {
    BoardFields s = SmallBoard();
    change(s);
    cases.push_back({what, s});
  };
  add("no plates", [](BoardFields& s) { s.Across = 0; });
  add("negative plates", [](BoardFields& s) { s.Down = -1; });
  add("a side beyond 4000", [](BoardFields& s) { s.Across = 4001; s.PlateWidth = 1; });
  // 0x10000 * 0x10000 is 2^32, which would wrap to 0 in 32 bits.
  add("a product beyond 32 bits", [](BoardFields& s) { s.Across = 0x10000; s.PlateWidth = 0x10000; });
  // 200 * 200 = 40000 is over the limit, but as a signed 16-bit number it would be -25536.
  add("a product beyond 16 bits", [](BoardFields& s) { s.Across = 200; s.PlateWidth = 200; });
  add("a negative colour count", [](BoardFields& s) { s.ColourCount = -1; });
  add("256 colours", [](BoardFields& s) { s.ColourCount = 256; });
  // 200 records of 70 bytes need 14000 bytes, while only 1457 follow the count.
  add("more colours than bytes", [](BoardFields& s) { s.ColourCount = 200; });
  // 0xFF + 1 is entry 256.
  add("a pixel past the palette's last entry", [](BoardFields& s) { s.Pixels[2] = 0x2FF; });
  // The trailer has to go too, or its zeros would be read as the missing pixel.
  add("pixels missing", [](BoardFields& s) { s.Pixels.pop_back(); s.Trailer = false; });
  for (const Case& c : cases) {
    PatternModel m;
    EXPECT_FALSE(ReadBoard(BuildBoard(c.fields), m)) << c.what;
  }
}

// A board reads without its trailer, so the trailer is left off to make the last pixel the end of
// the file. Every shorter length, from 0 to 547 of 548 bytes, then lacks something the reader
// needs.
TEST_F(PixelHobbyReader, EveryCutOfABoardFails) {
  BoardFields s = SmallBoard();
  s.Trailer = false;
  const std::string bytes = BuildBoard(s);
  PatternModel m;
  ASSERT_TRUE(ReadBoard(bytes, m));
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(ReadBoard(bytes.substr(0, size), m)) << "cut at " << size;
}

TEST_F(PixelHobbyReader, ReadsTheFileOfTheCurrentPath) {
  const std::string path = temp_.File("board.phd");
  ByteBuilder().Bytes(BuildBoard(SmallBoard())).WriteTo(path);
  MainState().CurrentPatternPath = path;
  PatternModel m = ModelBuilder().Build();
  EXPECT_TRUE(ReadPixelHobbyFile(m));
  EXPECT_EQ(m.ColorCount, 2);
  // A file that cannot be found gives false.
  MainState().CurrentPatternPath = temp_.File("missing.phd");
  EXPECT_FALSE(ReadPixelHobbyFile(m));
}

}  // namespace
