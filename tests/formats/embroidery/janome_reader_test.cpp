/*
 * Tests the readers for JEF, JEF+ and SEW, which share one record format and differ in header and
 * format number. Records and Expected give one design that several tests put behind different
 * headers. The palette checks compare entries with the Janome thread chart, because the files name
 * threads by their place in it. The other tests cover the jump rules, record counts and colour
 * counts that do not fit the content, and cut or damaged files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/janome_reader.h"
#include "formats/embroidery/machine_thread_charts.h"
#include "stitch_file_builders.h"
#include "stitch_reader_test_fixture.h"

namespace {

using Points = std::vector<TestPoint>;

class JanomeReader : public StitchReaderTest {
 protected:
  bool ReadJef(const std::string& bytes) { return Read(bytes, ReadJefContent); }
  bool ReadSew(const std::string& bytes) { return Read(bytes, ReadSewContent); }
  const PaletteEntry& Entry(int i) const { return pattern_.Palette[static_cast<std::size_t>(i)]; }
  static MachineThreadEntry Janome(int number) {
    // The chart is shared and has to be filled before it is read; the entry is returned as a copy.
    FillJanomeChart();
    return MachineThreadChart()[static_cast<std::size_t>(number)];
  }

  // A jump-less start, a stitch, a change to the second colour, a marked
  // jump and a stitch in it, the end code.
  static std::string Records() {
    return JanomeMove(10, 20) + JanomeMove(5, 0) + JanomeMove(0, -30) + JanomeColourChange() + JanomeJump() +
           JanomeMove(3, 3) + JanomeMove(2, 0) + JanomeEnd();
  }
  // (10,20) J, (15,20), (15,-10), then (18,-7) J and (20,-7) in colour 2;
  // x 10..20, y -10..20, Y flipped.
  static Points Expected() { return {{0, 0, 1, 1}, {10, 0, 1, 0}, {10, 60, 1, 0}, {16, 54, 2, 1}, {20, 54, 2, 0}}; }
};

TEST_F(JanomeReader, JefStitchesJumpsAndColours) {
  ASSERT_TRUE(ReadJef(JefTestFile({22, 5}, Records())));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 7);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  ASSERT_EQ(pattern_.ColorCount, 2);
  // One jump is the first point, which becomes a jump without a mark; the other is the marked one.
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 2);
  EXPECT_EQ(TestPoints(pattern_), Expected());
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 30);

  // Thread numbers are places in the Janome chart.
  for (int i : {1, 2}) {
    // The file holds 22 and 5, which are chart places, not the codes printed as floss numbers.
    const MachineThreadEntry thread = Janome(i == 1 ? 22 : 5);
    EXPECT_EQ(Entry(i).FlossNumber[0], std::to_string(thread.Code)) << i;
    EXPECT_EQ(Entry(i).FlossName[0], thread.Name) << i;
    EXPECT_EQ(Entry(i).Rgb[0], thread.Rgb) << i;
    EXPECT_EQ(Entry(i).BrandCode[0], "JAN") << i;
    EXPECT_EQ(Entry(i).BrandName[0], "Janome") << i;
    EXPECT_EQ(Entry(i).LineDescription[0], "Janome") << i;
    EXPECT_EQ(Entry(i).MakerBrandId, 10) << i;
    EXPECT_EQ(Entry(i).SymbolCode, 32 + i) << i;
    EXPECT_EQ(Entry(i).UsageFlags, kUsedByMachineStitches) << i;
  }
  // Place 22 holds code 218, so the loop above would notice a reader that stored the place as the
  // floss number.
  EXPECT_EQ(Janome(22).Code, 218);
}

TEST_F(JanomeReader, JefAndJefPlusAlikeButForTheSubFormat) {
  const std::string bytes = JefTestFile({22, 5}, Records());
  ASSERT_TRUE(Read(bytes, ReadJefPlusContent));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 9);
  EXPECT_EQ(TestPoints(pattern_), Expected());
  EXPECT_EQ(Entry(1).FlossNumber[0], "218");
}

TEST_F(JanomeReader, SewReadsTheSameRecordsAtItsOwnOffset) {
  // Thread 5 comes second in the header, so palette entry 2 must take it.
  ASSERT_TRUE(ReadSew(SewTestFile({22, 5}, Records(), std::vector<int>{5, 3})));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 8);
  EXPECT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(TestPoints(pattern_), Expected());
  EXPECT_EQ(Entry(2).FlossNumber[0], std::to_string(Janome(5).Code));
}

TEST_F(JanomeReader, JumpRules) {
  // A move onto the last point adds nothing and uses the jump up.
  ASSERT_TRUE(ReadJef(JefTestFile({1}, JanomeMove(10, 0) + JanomeMove(5, 5) + JanomeJump() + JanomeMove(0, 0) +
                                           JanomeMove(5, 0))));
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 10, 1, 1}, {10, 0, 1, 0}, {20, 0, 1, 0}}));

  // A first move to the origin adds nothing, and no jump is left for the
  // next point.
  ASSERT_TRUE(ReadJef(JefTestFile({1}, JanomeMove(0, 0) + JanomeMove(10, 10) + JanomeMove(5, 0))));
  // The empty first move still takes the origin into the extents: x runs 0..15, so (10,10) lands
  // on 20 and not on 0.
  EXPECT_EQ(TestPoints(pattern_), (Points{{20, 0, 1, 0}, {30, 0, 1, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 0);
}

TEST_F(JanomeReader, TheEndCodeDoesNotStopTheRecords) {
  // The end code lies between two moves, and both are stored.
  ASSERT_TRUE(ReadJef(JefTestFile({1}, JanomeMove(10, 10) + JanomeEnd() + JanomeMove(5, 5))));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
  // The header's count does: records after it are not read.
  ASSERT_TRUE(ReadJef(JefTestFile({1}, JanomeMove(10, 10) + JanomeMove(5, 5) + JanomeMove(5, 5), 2)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
}

TEST_F(JanomeReader, MoreColourChangesThanColours) {
  ASSERT_TRUE(ReadJef(JefTestFile({22}, JanomeMove(10, 10) + JanomeMove(5, 5) + JanomeColourChange() +
                                            JanomeMove(5, 5) + JanomeColourChange() + JanomeColourChange() +
                                            JanomeMove(1, 1))));
  // The count covers every colour a point uses; the extra ones are the
  // chart's "Not Defined".
  ASSERT_EQ(pattern_.ColorCount, 4);
  EXPECT_EQ(pattern_.EmbroideryStitches[3].ColorIndex, 2);
  // Two changes in a row pass over colour 3, so the last point is in colour 4.
  EXPECT_EQ(pattern_.EmbroideryStitches[4].ColorIndex, 4);
  EXPECT_EQ(Entry(1).FlossNumber[0], "218");
  for (int i : {2, 3, 4}) {
    EXPECT_EQ(Entry(i).FlossName[0], "Not Defined") << i;
    EXPECT_EQ(Entry(i).FlossNumber[0], "0") << i;
    EXPECT_EQ(Entry(i).Rgb[0], MakeColor(220, 220, 220)) << i;
    EXPECT_EQ(Entry(i).BrandCode[0], "JAN") << i;
  }
  // Colour 3 has no stitches, but it stays in the palette so that colour 4 keeps its number.
  EXPECT_EQ(Entry(3).UsageFlags, 0);
}

TEST_F(JanomeReader, CountsBeyondTheFileReadToItsEnd) {
  const std::string records = JanomeMove(10, 10) + JanomeMove(5, 5) + JanomeMove(5, -5);
  // The header promises far more records than the three in the file, and the reader stops at the
  // end of the data instead of failing.
  ASSERT_TRUE(ReadSew(SewTestFile({1, 2}, records, std::vector<int>{1000, 2000})));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3);
  ASSERT_TRUE(ReadJef(JefTestFile({1}, records, 100000)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3);
  // An odd last byte is half a record.
  ASSERT_TRUE(ReadJef(JefTestFile({1}, records + "\x05", 100000)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3);
}

TEST_F(JanomeReader, SewHasRoomForTwentyFourColours) {
  const std::string records = JanomeMove(10, 10) + JanomeMove(5, 5);
  ASSERT_TRUE(ReadSew(SewTestFile(std::vector<int>(24, 3), records)));
  EXPECT_EQ(pattern_.ColorCount, 24);
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
  // One thread over the 24 places fails the whole read rather than being cut off.
  EXPECT_FALSE(ReadSew(SewTestFile(std::vector<int>(25, 3), records)));
}

TEST_F(JanomeReader, AFlatDesignIsOneUnitAcross) {
  ASSERT_TRUE(ReadJef(JefTestFile({1}, JanomeMove(0, 10) + JanomeMove(0, 5))));
  // Both points have x 0, so the width of zero becomes 1; y runs from 10 to 15, which gives 5.
  EXPECT_EQ(pattern_.PatternWidth, 1);
  EXPECT_EQ(pattern_.PatternHeight, 5);
}

TEST_F(JanomeReader, ScanOnlyAndSizeOnlyTakeAnyFile) {
  for (bool scan_only : {true, false}) {
    Modes(scan_only, !scan_only);
    // None of the three formats is checked for a signature in these modes, so plain text passes.
    for (PatternReadContent content : {ReadJefContent, ReadSewContent, ReadJefPlusContent}) {
      EXPECT_TRUE(Read("not a design", content));
      EXPECT_EQ(pattern_.PatternWidth, 0);
      EXPECT_EQ(pattern_.PatternHeight, 0);
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
    }
  }
}

TEST_F(JanomeReader, TruncatedAndDamagedFiles) {
  const std::string jef = JefTestFile({22, 5}, Records());
  // The records of this two-thread file start at 124, and the first needs two bytes, so 126 is the
  // shortest length that reads.
  const std::size_t records_start = 116 + 8;
  for (std::size_t length = 0; length < jef.size(); ++length) {
    // Cut inside the header or the first record: refused; among the
    // records: what was read stands.
    EXPECT_EQ(ReadJef(jef.substr(0, length)), length >= records_start + 2) << length;
  }
  const std::string sew = SewTestFile({22}, Records());
  // 7000 bytes end inside the SEW header. The records start at 7544, so 7546 holds exactly one.
  EXPECT_FALSE(ReadSew(sew.substr(0, 7000)));
  EXPECT_FALSE(ReadSew(sew.substr(0, 7544)));  // no record: no design
  EXPECT_TRUE(ReadSew(sew.substr(0, 7546)));

  const std::string records = JanomeMove(10, 10) + JanomeMove(5, 5);
  // The records are good in all four files, so a refusal comes from the changed header field.
  const std::pair<const char*, std::string> damaged[] = {
      {"thread beyond the chart", JefTestFile({256}, records)},
      {"negative thread", JefTestFile({-1}, records)},
      {"negative colour count", [&] {
         std::string b = JefTestFile({}, records);
         // The colour count is the 32-bit number at offset 24; four FF bytes make it -1.
         b.replace(24, 4, "\xFF\xFF\xFF\xFF");
         return b;
       }()},
      {"stitch data beyond the file", [&] {
         std::string b = JefTestFile({1}, records);
         // Offset 0 holds the start of the stitch data with the low byte first. Setting its top
         // byte to 7F moves the start to about two thousand million, far past the end.
         b[3] = '\x7F';
         return b;
       }()},
  };
  for (const auto& [name, bytes] : damaged) EXPECT_FALSE(ReadJef(bytes)) << name;
}

}  // namespace
