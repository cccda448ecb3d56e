/*
 * Feeds hand-built three-byte records to the 10o reader and compares the points, colours and sizes
 * it leaves in pattern_. The companion test writes real files and hands their path over through
 * MainState; the other tests pass the bytes straight to the content reader. Expected points are
 * the summed moves, shifted so that the leftmost X and the highest Y become 0, then doubled: a
 * width of 10 spans 0 to 20.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/ten_o_reader.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "stitch_file_builders.h"
#include "stitch_reader_test_fixture.h"

namespace {

using Points = std::vector<TestPoint>;

class TenOReader : public StitchReaderTest {
 protected:
  bool ReadTenO(const std::string& bytes) { return Read(bytes, ReadTenOContent); }
};

TEST_F(TenOReader, MovesJumpsColoursAndTheEnd) {
  const std::string records = TenORecord(0x10, -10, 20) + TenORecord(0x00, 5, 0) + TenORecord(0x0A, 99, 99) +
                              TenORecord(0x00, 0, -30) + TenORecord(0x05, 3, 3) + TenORecord(0x00, 2, 0) +
                              TenORecord(0x07, 0, 0) + TenORecord(0x00, 40, 40);
  ASSERT_TRUE(ReadTenO(records));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 6);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  // (-10,20) J, (-5,20), the skipped record, (-5,-10), a colour change that
  // jumps to (-2,-7), a stitch to (0,-7), then the end: the record after it
  // is not read. x -10..0, y -10..20, Y flipped.
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1}, {10, 0, 1, 0}, {10, 60, 1, 0}, {16, 54, 2, 1}, {20, 54, 2, 0}}));
  EXPECT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 2);
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 30);
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], kDefaultThreadCycle[0]);
}

TEST_F(TenOReader, JumpsWithoutAMoveAddNothingAndJumpsUseTheirColour) {
  // Positions run (10,10), (15,15), then (20,15) in the second colour. The 0x11 record has no
  // move, so it stores no point, and the stitch after it is still kind 0, not a jump.
  ASSERT_TRUE(ReadTenO(TenORecord(0x00, 10, 10) + TenORecord(0x11, 0, 0) + TenORecord(0x00, 5, 5) +
                       TenORecord(0x05, 0, 0) + TenORecord(0x10, 5, 0)));
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 10, 1, 0}, {10, 0, 1, 0}, {20, 0, 2, 1}}));
  // A colour whose only record is a jump counts as used; a last colour
  // without stitches would stay all the same.
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, kUsedByMachineStitches);
  ASSERT_TRUE(ReadTenO(TenORecord(0x00, 10, 10) + TenORecord(0x00, 5, 5) + TenORecord(0x05, 0, 0)));
  EXPECT_EQ(pattern_.ColorCount, 2);
}

TEST_F(TenOReader, WholeFilesOfThreeByteRecords) {
  const std::string records = TenORecord(0x00, 10, 10) + TenORecord(0x00, 5, 5);
  // Mode 0 is the full read. The other two each set one flag, under which width and stitch count
  // stay 0, yet a length that is no multiple of three (7 or 8 bytes here) is still refused.
  for (int mode = 0; mode < 3; ++mode) {
    Modes(mode == 1, mode == 2);
    EXPECT_TRUE(ReadTenO(records)) << mode;
    EXPECT_TRUE(ReadTenO("abc")) << mode;  // any content
    EXPECT_FALSE(ReadTenO(records + "x")) << mode;
    EXPECT_FALSE(ReadTenO(records + "xy")) << mode;
    if (mode != 0) {
      EXPECT_EQ(pattern_.PatternWidth, 0) << mode;
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0) << mode;
    }
  }
}

TEST_F(TenOReader, ThreadsFromTheCompanionBesideIt) {
  TempFolder folder;
  ByteBuilder().Bytes(TenORecord(0x00, 10, 10) + TenORecord(0x00, 5, 5) + TenORecord(0x05, 5, 0))
      .WriteTo(folder.File("Rose.10o"));
  ByteBuilder companion;
  // The header takes 79 + 4 + 47 = 130 bytes, and its 2 matches the two entries below. Each entry
  // is 31 bytes of text, 4 of colour and 8 zeros; "1147 Erin Green" has 15 characters, hence 16
  // blanks.
  companion.Zeros(79).U32(2).Zeros(47);
  // Texts padded with blanks.
  companion.Text("1147 Erin Green" + std::string(16, ' ')).U32(MakeColor(0, 130, 60)).Zeros(8);
  companion.Text(std::string(31, ' ')).U32(MakeColor(1, 2, 3)).Zeros(8);
  companion.WriteTo(folder.File("ROSE.00O"));
  // Read10OFile takes no path, so this must be set first. The companion's name differs from the
  // design's in case as well as extension, and must still be found.
  MainState().CurrentPatternPath = folder.File("Rose.10o");
  ASSERT_TRUE(Read10OFile(pattern_));
  ASSERT_EQ(pattern_.ColorCount, 2);
  // The companion's thread number stands; an entry it leaves without one
  // is numbered by its index.
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "1147");
  EXPECT_EQ(pattern_.Palette[1].FlossName[0], "Erin Green");
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], MakeColor(0, 130, 60));
  EXPECT_EQ(pattern_.Palette[1].BrandCode[0], "CUS");
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[0], "2");
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], MakeColor(1, 2, 3));
}

TEST_F(TenOReader, FlatDesignsAndDamage) {
  ASSERT_TRUE(ReadTenO(TenORecord(0x00, 10, 0) + TenORecord(0x00, 10, 0)));
  // Every Y is 0 here, and a design without height is given 1 instead of 0.
  EXPECT_EQ(pattern_.PatternHeight, 1);
  std::string colours;
  // The first colour needs no change record, so 255 changes make 256 colours; the last one counts
  // although nothing follows it.
  for (int i = 0; i < 255; ++i) colours += TenORecord(0x00, 1, 1) + TenORecord(0x05, 0, 0);
  EXPECT_FALSE(ReadTenO(colours));  // 256 colours
  std::string wide;
  // 150 moves of 250 add up to 37500, past the 32767 a signed 16-bit coordinate can hold.
  for (int i = 0; i < 150; ++i) wide += TenORecord(0x00, 250, 0);
  EXPECT_FALSE(ReadTenO(wide));
}

}  // namespace
