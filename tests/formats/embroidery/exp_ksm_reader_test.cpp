/*
 * Tests the EXP and KSM readers on byte strings put together from single stitches, jumps and
 * colour changes. Both fixtures hand their content function to the shared Read, which leaves the
 * result in pattern_, and TestPoints lists it as x, y, colour and jump mark. EXP has no header to
 * check, while KSM has a 512-byte header followed by three-byte records. The two also differ at
 * the end of a file: EXP keeps a last colour without stitches, KSM drops it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/exp_reader.h"
#include "formats/embroidery/ksm_reader.h"
#include "stitch_file_builders.h"
#include "stitch_reader_test_fixture.h"

namespace {

using Points = std::vector<TestPoint>;

class ExpReader : public StitchReaderTest {
 protected:
  bool ReadExp(const std::string& bytes) { return Read(bytes, ReadExpContent); }
};

class KsmReader : public StitchReaderTest {
 protected:
  bool ReadKsm(const std::string& bytes) { return Read(bytes, ReadKsmContent); }
};

TEST_F(ExpReader, StitchesAndTheEscapePairs) {
  // The bare 80 04 carries no move of its own; it turns the stitch (3,3) after it into a jump.
  // ExpNothing between the last two stitches leaves no trace in the points.
  const std::string items = ExpStitch(10, 20) + ExpJump(5, 0) + ExpStitch(0, -30) + ExpColourChange() +
                            std::string("\x80\x04", 2) + ExpStitch(3, 3) + ExpNothing() + ExpStitch(2, 0) +
                            std::string("\x80\x03\x00\x00", 4);
  ASSERT_TRUE(ReadExp(items));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 2);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  // (10,20), (15,20) J, (15,-10), then (18,-7) J and (20,-7) in colour 2;
  // x 10..20, y -10..20 (the start is no extent), Y flipped.
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 0}, {10, 0, 1, 1}, {10, 60, 1, 0}, {16, 54, 2, 1}, {20, 54, 2, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 2);
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 30);
  // The closing odd escape begins a third colour, which stays.
  ASSERT_EQ(pattern_.ColorCount, 3);
  // No stitch uses colour 3, so its usage flags stay empty although it has a palette entry.
  EXPECT_EQ(pattern_.Palette[3].UsageFlags, 0);
  EXPECT_EQ(pattern_.Palette[3].BrandCode[0], "CUS");
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], kDefaultThreadCycle[1]);
}

TEST_F(ExpReader, AnyContentIsRecognisedAndSizeOnlyLeavesTheSizeAtZero) {
  for (bool scan_only : {true, false}) {
    Modes(scan_only, !scan_only);
    // There is no signature to fail on, so these modes accept bytes that are no design.
    EXPECT_TRUE(ReadExp("\x80\x80 anything at all"));
    EXPECT_EQ(pattern_.PatternWidth, 0);
    EXPECT_EQ(pattern_.PatternHeight, 0);
    EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
  }
  Modes(false, false);
  EXPECT_TRUE(ReadExp("any content reads"));
}

TEST_F(ExpReader, AnItemCutOffAddsNothing) {
  const std::string items = ExpStitch(10, 20) + ExpStitch(5, 5);
  ASSERT_TRUE(ReadExp(items));
  const Points whole = TestPoints(pattern_);
  // The cuts are half a stitch, a lone escape byte, a jump-length escape short of a byte, and a
  // colour change that lacks two bytes and then one. The explicit lengths keep the zero bytes in
  // the strings.
  for (const std::string& cut : {std::string("\x07"), std::string("\x80"), std::string("\x80\x02\x05", 3),
                                 std::string("\x80\x01", 2), std::string("\x80\x01\x00", 3)}) {
    ASSERT_TRUE(ReadExp(items + cut)) << cut.size();
    EXPECT_EQ(TestPoints(pattern_), whole) << cut.size();
    // A colour change that is cut off must not begin a second colour.
    EXPECT_EQ(pattern_.ColorCount, 1) << cut.size();
  }
  // Every cut of a longer file after its first item reads; one inside it
  // leaves no design.
  const std::string longer = items + ExpColourChange() + ExpJump(-5, 7) + ExpStitch(1, 1);
  EXPECT_FALSE(ReadExp(longer.substr(0, 1)));
  // The first stitch is two bytes long, so from length 2 on there is a point to keep.
  for (std::size_t length = 2; length <= longer.size(); ++length) EXPECT_TRUE(ReadExp(longer.substr(0, length)));
}

TEST_F(ExpReader, FlatDesignsAndDamage) {
  ASSERT_TRUE(ReadExp(ExpStitch(10, 0) + ExpStitch(20, 0)));
  EXPECT_EQ(pattern_.PatternWidth, 20);
  // Both points have y 0; an extent of zero is reported as 1.
  EXPECT_EQ(pattern_.PatternHeight, 1);

  std::string colours;
  // The 255th change begins colour 256. It counts although no stitch follows, because EXP keeps an
  // unused last colour.
  for (int i = 0; i < 255; ++i) colours += ExpStitch(1, 1) + ExpColourChange();
  EXPECT_FALSE(ReadExp(colours));  // 256 colours
  std::string wide;
  // The x position would reach 300 * 120 = 36000, more than 16 bits hold.
  for (int i = 0; i < 300; ++i) wide += ExpStitch(120, 0);
  EXPECT_FALSE(ReadExp(wide));
  EXPECT_FALSE(ReadExp(""));
}

TEST_F(KsmReader, RecordsFlagsAndColours) {
  // The last record changes colour without moving and stores no point, unlike the first one, which
  // does not move either but is kept.
  const std::string records = KsmRecord(0, 0, 0x00) + KsmRecord(10, 20, 0x00) + KsmRecord(5, -30, 0x00) +
                              KsmRecord(3, 3, 0x1B) + KsmRecord(2, 0, 0x08) + KsmRecord(0, 0, 0x1B);
  ASSERT_TRUE(ReadKsm(KsmTestFile(records)));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 4);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  // The first record lies at the origin and is kept; the colour change
  // moves, and its flags switch jumping on; the last colour, without a
  // record, is dropped. x 0..20, y -10..20, Y flipped.
  EXPECT_EQ(TestPoints(pattern_),
            (Points{{0, 40, 1, 0}, {20, 0, 1, 0}, {30, 60, 1, 0}, {36, 54, 2, 1}, {40, 54, 2, 0}}));
  EXPECT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, kUsedByMachineStitches);
  EXPECT_EQ(pattern_.PatternWidth, 20);
  EXPECT_EQ(pattern_.PatternHeight, 30);
}

TEST_F(KsmReader, JumpingGoesOnAndOffWithTheLowFlagBits) {
  std::string records;
  // Flags with bit 0x02 or 0x04 set give a jump, 0x08 and 0x09 give a stitch, and 0x00 keeps the
  // state of the record before. The order matters: 0x00 follows 0x03 here and so is a jump, while
  // at the start of a file it is a stitch.
  const std::pair<std::uint8_t, int> flags[] = {{0x03, 1}, {0x00, 1}, {0x08, 0}, {0x07, 1}, {0x09, 0},
                                                {0x0B, 1}, {0x05, 1}, {0x08, 0}, {0x0C, 1}, {0x0A, 1}};
  for (const auto& [f, kind] : flags) records += KsmRecord(1, 1, f);
  ASSERT_TRUE(ReadKsm(KsmTestFile(records)));
  ASSERT_EQ(pattern_.EmbroideryStitchCount(), 10);
  // The stitches count from 1, the flags array from 0.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(pattern_.EmbroideryStitches[i].Style, flags[i - 1].second) << i;
  // A jump-only colour is a colour used.
  ASSERT_TRUE(ReadKsm(KsmTestFile(KsmRecord(1, 1, 0) + KsmRecord(4, 4, 0x1B))));
  EXPECT_EQ(pattern_.ColorCount, 2);
}

TEST_F(KsmReader, AHeaderWithTextIsNotAKsmFile) {
  const std::string records = KsmRecord(10, 20, 0) + KsmRecord(5, 5, 0);
  std::string text = std::string(512, '\0');
  text[0] = 'A';
  std::string blank_then_nul(512, '\0');
  // Three blanks, a NUL and two letters; the length 6 keeps the NUL and what follows it.
  blank_then_nul.replace(0, 6, "   \0xy", 6);
  // The header is checked before either mode cuts the read short, so all three modes give the same
  // answers.
  for (int mode = 0; mode < 3; ++mode) {
    Modes(mode == 1, mode == 2);
    EXPECT_FALSE(ReadKsm(KsmTestFile(records, text))) << mode;
    EXPECT_TRUE(ReadKsm(KsmTestFile(records))) << mode;
    // Blanks first, then a NUL: the rest is not looked at.
    EXPECT_TRUE(ReadKsm(KsmTestFile(records, blank_then_nul))) << mode;
    EXPECT_TRUE(ReadKsm(KsmTestFile(records, std::string(512, ' ')))) << mode;
  }
  Modes(false, true);
  ASSERT_TRUE(ReadKsm(KsmTestFile(records)));
  EXPECT_EQ(pattern_.PatternWidth, 0);
}

TEST_F(KsmReader, TruncatedAndDamagedFiles) {
  const std::string file = KsmTestFile(KsmRecord(10, 20, 0) + KsmRecord(5, 5, 0) + KsmRecord(5, -5, 0));
  for (std::size_t length = 0; length < file.size(); ++length) {
    // Cut in the header or the first record: refused; among the records:
    // complete ones stand.
    const bool read = ReadKsm(file.substr(0, length));
    EXPECT_EQ(read, length >= 512 + 3) << length;
    if (read) {
      // Whole records count: at length 517 there are five bytes after the header, which is one
      // record.
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), static_cast<int>((length - 512) / 3)) << length;
    }
  }
  // Both records have x 0, so the width of zero becomes 1.
  ASSERT_TRUE(ReadKsm(KsmTestFile(KsmRecord(0, 10, 0) + KsmRecord(0, 10, 0))));
  EXPECT_EQ(pattern_.PatternWidth, 1);  // flat

  std::string colours;
  for (int i = 0; i < 255; ++i) colours += KsmRecord(1, 1, 0x08) + KsmRecord(0, 0, 0x1B);
  ASSERT_TRUE(ReadKsm(KsmTestFile(colours)));  // the 256th colour has no record and goes
  EXPECT_EQ(pattern_.ColorCount, 255);
  // A stitch in colour 256 keeps that colour, which is one too many.
  EXPECT_FALSE(ReadKsm(KsmTestFile(colours + KsmRecord(1, 1, 0x08))));
  // Another change begins a colour beyond 256 and is refused, although no record uses it.
  EXPECT_FALSE(ReadKsm(KsmTestFile(colours + KsmRecord(0, 0, 0x1B))));
}

}  // namespace
