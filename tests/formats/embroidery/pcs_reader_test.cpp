#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/pcs_reader.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "services/language_texts.h"
#include "services/text_keys.h"
#include "stitch_file_builders.h"
#include "stitch_reader_test_fixture.h"

namespace {

using Points = std::vector<TestPoint>;

class PcsReader : public StitchReaderTest {
 protected:
  bool ReadPcs(const std::string& bytes, PcsVariant variant = PcsVariant::kPcs) {
    return Read(bytes, PcsContent(variant));
  }
  const PaletteEntry& Entry(int i) const { return pattern_.Palette[static_cast<std::size_t>(i)]; }
};

TEST(PcsCoordinates, TwentyFourBitsAndTheScale) {
  EXPECT_EQ(PcsCoordinate(0xFF, 0xFF, 0xFF), -1);
  EXPECT_EQ(PcsCoordinate(0xFF, 0xFF, 0x7F), 8388607);
  EXPECT_EQ(PcsCoordinate(0x00, 0x00, 0x80), -8388608);
  EXPECT_EQ(PcsCoordinate(0x3C, 0x01, 0x00), 316);
  // floor(v x 1.666 + 0.5) with 1.666 in single precision, which lies just
  // above 1.666: 250 x 1.666 is 416.5, and the scale gives 417 (the double
  // nearest 1.666, just below it, would give 416).
  const std::pair<std::int32_t, std::int64_t> cases[] = {{0, 0},     {3, 5},      {6, 10},          {250, 417},
                                                          {-250, -417}, {-1, -2}, {8388607, 13975419}, {-8388608, -13975421}};
  for (const auto& [value, scaled] : cases) EXPECT_EQ(ScalePcsCoordinate(value), scaled) << value;
}

TEST_F(PcsReader, ColoursJumpsAndStitches) {
  // Colour changes at the origin select colours; the first record and
  // each one after a colour change or flagged 4 is a jump.
  const std::string bytes = PcsTestFile({{0, 255, 0}, {255, 0, 0}},
                                        {{0, 0, 0, 3}, {0, 6, 6, 0}, {0, 12, 6, 0}, {0, 12, 0, 4}, {0, 18, 0, 0},
                                         {1, 0, 0, 3}, {0, 18, 6, 0}, {0, 24, 6, 0}});
  ASSERT_TRUE(ReadPcs(bytes));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 5);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  ASSERT_EQ(pattern_.ColorCount, 2);
  // Scaled: 6 -> 10, 12 -> 20, 18 -> 30, 24 -> 40; x 10..40, y 0..10, Y up.
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1},
                                          {20, 0, 1, 0},
                                          {20, 20, 1, 1},
                                          {40, 20, 1, 0},
                                          {40, 0, 2, 1},
                                          {60, 0, 2, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 3);
  EXPECT_EQ(pattern_.PatternWidth, 30);
  EXPECT_EQ(pattern_.PatternHeight, 10);
  // The file's own colours, no companions; custom threads numbered by entry.
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(0, 255, 0));
  EXPECT_EQ(Entry(2).Rgb[0], MakeColor(255, 0, 0));
  EXPECT_EQ(Entry(1).FlossName[0], GetText(text_key::kColourFileThread));
  EXPECT_EQ(Entry(2).BrandCode[0], "CUS");
  EXPECT_EQ(Entry(2).FlossNumber[0], "2");
  EXPECT_EQ(Entry(2).SymbolCode, 34);
}

TEST_F(PcsReader, ARecordAtTheOriginOnlySelectsAColour) {
  ASSERT_TRUE(ReadPcs(PcsTestFile({}, {{2, 0, 0, 3}, {0, 0, 0, 0}, {0, 6, 6, 0}, {0, 12, 6, 0}})));
  // Colour byte 2 is entry 3; the stitch at the origin adds nothing and
  // the jump waits for the next record.
  ASSERT_EQ(pattern_.ColorCount, 3);
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 3, 1}, {20, 0, 3, 0}}));
  EXPECT_EQ(Entry(1).UsageFlags, 0);
}

TEST_F(PcsReader, AColourChangeBackToAnEarlierColour) {
  ASSERT_TRUE(ReadPcs(PcsTestFile({}, {{0, 6, 6, 3}, {0, 12, 6, 0}, {1, 12, 12, 3}, {0, 18, 12, 0},
                                       {0, 18, 18, 3}, {0, 24, 18, 0}})));
  // The highest colour stays the count.
  ASSERT_EQ(pattern_.ColorCount, 2);
  const Points points = TestPoints(pattern_);
  ASSERT_EQ(points.size(), 6u);
  const int colours[] = {1, 1, 2, 2, 1, 1};
  const int kinds[] = {1, 0, 1, 0, 1, 0};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(points[i].color, colours[i]) << i;
    EXPECT_EQ(points[i].kind, kinds[i]) << i;
  }
}

TEST_F(PcsReader, TwentyFourBitValues) {
  ASSERT_TRUE(ReadPcs(PcsTestFile({}, {{0, -1, 0, 0}, {0, 6, 3, 0}})));
  // -1 scales to -2: x -2..10, y 0..5.
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 10, 1, 1}, {24, 0, 1, 0}}));
  // The largest and the most negative values lie beyond 16 bits.
  EXPECT_FALSE(ReadPcs(PcsTestFile({}, {{0, 8388607, 0, 0}})));
  EXPECT_FALSE(ReadPcs(PcsTestFile({}, {{0, 0, -8388608, 0}})));
}

TEST_F(PcsReader, TheStitchCountEndsTheRecords) {
  const std::vector<PcsTestRecord> records{{0, 0, 0, 3}, {0, 6, 6, 0}, {0, 12, 6, 0}, {0, 12, 12, 0}};
  // Colour changes do not count: two stitches.
  ASSERT_TRUE(ReadPcs(PcsTestFile({}, records, 2)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
  // A count of 0 ends the loop after a leading colour change: no stitch, no
  // design.
  EXPECT_FALSE(ReadPcs(PcsTestFile({}, records, 0)));
  // Before a stitch it is never reached: the records run to the end of the
  // file, and the bytes after the last whole record are ignored.
  ASSERT_TRUE(ReadPcs(PcsTestFile({}, {{0, 6, 6, 0}, {0, 12, 6, 0}, {0, 12, 12, 0}}, 0) + "tail"));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3);
  // A count beyond the records: the design read so far stands.
  ASSERT_TRUE(ReadPcs(PcsTestFile({}, records, 60000)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3);
}

TEST_F(PcsReader, VariantsRecordTheirSubFormat) {
  const std::string bytes = PcsTestFile({{1, 2, 3}}, {{0, 6, 6, 0}, {0, 12, 6, 0}});
  const std::pair<PcsVariant, int> variants[] = {{PcsVariant::kPcs, 5}, {PcsVariant::kPcd, 13}, {PcsVariant::kPcq, 14}};
  for (const auto& [variant, sub_format] : variants) {
    ASSERT_TRUE(ReadPcs(bytes, variant));
    EXPECT_EQ(pattern_.LoadedFormatVariant, sub_format);
    EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
  }
}

TEST_F(PcsReader, PcmIsBigEndianInTurnsOfColour) {
  // A colour change selects the next colour whatever its colour byte.
  std::string bytes = PcmTestFile({7, -2}, {{9, 0, 0, 3}, {9, 6, 6, 0}, {9, 12, 6, 0}, {9, 0, 0, 3}, {9, 12, 12, 0}});
  ASSERT_TRUE(ReadPcs(bytes, PcsVariant::kPcm));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 15);
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 20, 1, 1}, {20, 20, 1, 0}, {20, 0, 2, 1}}));
  // The table's numbers give way to the colour companions, here the cycle.
  EXPECT_EQ(Entry(1).Rgb[0], kDefaultThreadCycle[0]);
  EXPECT_EQ(Entry(2).Rgb[0], kDefaultThreadCycle[1]);

  const std::string fractions = ByteBuilder()
                                    .U8(0x32).U8(0).U16BE(0).U16BE(2)
                                    .U32BE(static_cast<std::uint32_t>(6 * 256 + 200)).U32BE(static_cast<std::uint32_t>(-384)).U8(0)
                                    .U32BE(static_cast<std::uint32_t>(12 * 256)).U32BE(static_cast<std::uint32_t>(-6 * 256 - 255)).U8(0)
                                    .Data();
  ASSERT_TRUE(ReadPcs(fractions, PcsVariant::kPcm));
  // 256ths round toward zero: (6, -1) and (12, -6), scaled (10, -2) and
  // (20, -10); the highest Y stays at its start, 0.
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 4, 1, 1}, {20, 20, 1, 0}}));
  EXPECT_EQ(pattern_.PatternHeight, 10);
}

TEST_F(PcsReader, OnlyPcmTakesTheCompanionColours) {
  TempFolder folder;
  ByteBuilder().U32(0x112233).WriteTo(folder.File("ROSE.EDR"));
  const std::vector<PcsTestRecord> records{{0, 6, 6, 0}, {0, 12, 6, 0}};
  ByteBuilder().Bytes(PcmTestFile({3}, records)).WriteTo(folder.File("rose.pcm"));
  ByteBuilder().Bytes(PcsTestFile({{1, 2, 3}}, records)).WriteTo(folder.File("rose.pcs"));
  MainState().CurrentPatternPath = folder.File("rose.pcm");
  ASSERT_TRUE(ReadPCSFile(pattern_, PcsVariant::kPcm));
  EXPECT_EQ(Entry(1).Rgb[0], 0x112233);
  ResetPattern(pattern_);
  MainState().CurrentPatternPath = folder.File("rose.pcs");
  ASSERT_TRUE(ReadPCSFile(pattern_, PcsVariant::kPcs));
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(1, 2, 3));
}

TEST_F(PcsReader, AFirstByteOtherThanTwoIsRefusedInEveryMode) {
  const std::string good = PcsTestFile({{1, 2, 3}}, {{0, 6, 6, 0}, {0, 12, 6, 0}});
  const std::string other = PcsTestFile({{1, 2, 3}}, {{0, 6, 6, 0}, {0, 12, 6, 0}}, std::nullopt, '3');
  for (int mode = 0; mode < 3; ++mode) {
    Modes(mode == 1, mode == 2);
    for (PcsVariant variant : {PcsVariant::kPcs, PcsVariant::kPcd, PcsVariant::kPcq, PcsVariant::kPcm}) {
      EXPECT_FALSE(ReadPcs(other, variant)) << mode;
      if (variant != PcsVariant::kPcm) {
        EXPECT_TRUE(ReadPcs(good, variant)) << mode;
      }
    }
    // The short modes look at the first byte alone and take no size.
    if (mode != 0) {
      EXPECT_TRUE(ReadPcs("2", PcsVariant::kPcs)) << mode;
      EXPECT_EQ(pattern_.PatternWidth, 0);
    }
  }
}

TEST_F(PcsReader, TruncatedAndDamagedFiles) {
  const std::string bytes = PcsTestFile({{1, 2, 3}, {4, 5, 6}}, {{0, 6, 6, 0}, {0, 12, 6, 0}, {0, 12, 12, 0}});
  const std::size_t records = 1 + 1 + 2 + 8 + 2;
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const bool read = ReadPcs(bytes.substr(0, length));
    // Cut before the first whole record: refused; after it: whole records
    // stand.
    EXPECT_EQ(read, length >= records + 9) << length;
    if (read) {
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), static_cast<int>((length - records) / 9)) << length;
    }
  }
  ByteBuilder many;
  many.U8(0x32).U8(0).U16(300);
  for (int i = 0; i < 300; ++i) many.U32(0);
  many.U16(0);
  EXPECT_FALSE(ReadPcs(many.Data()));  // 300 colours
  EXPECT_FALSE(ReadPcs(ByteBuilder().U8(0x32).U8(0).U16(200).U32(0).Data()));  // a table beyond the file
  EXPECT_FALSE(ReadPcs(PcsTestFile({}, {{255, 0, 0, 3}, {0, 6, 6, 0}})));  // colour 256
}

}  // namespace
