// The three small line formats: HQF segments, Compuquilter pen commands and
// Side Saddle sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/quilting/cqp_reader.h"
#include "formats/quilting/hqf_reader.h"
#include "formats/quilting/ssd_reader.h"
#include "quilt_test_support.h"

namespace {

using Points = std::vector<PathPoint>;

class HqfReader : public QuiltReaderTest {};

TEST_F(HqfReader, SegmentsThatJoinShareTheirPoint) {
  ASSERT_TRUE(Read(ReadHqfContent, TextLines({"0.000 0.000 1.000 0.000", "1.000 0.000 1.000 1.000"})));
  // Y grows upward in the file and downward in the model, so the highest file Y, 1 inch, becomes 0
  // and file Y 0 becomes 25400. Four segment ends give three points because (1, 0) ends the first
  // segment and starts the second.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 25400}, {25400, 25400}, {25400, 0}}));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_TRUE(pattern_.IsQuiltPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  // Sizes are in tenths of a millimetre while path points are in micrometres: 25400 / 100 = 254.
  EXPECT_EQ(pattern_.PatternWidth, 254);
  EXPECT_EQ(pattern_.PatternHeight, 254);
  EXPECT_EQ(pattern_.ColorCount, 1);
  EXPECT_EQ(pattern_.QuiltJumpCount, 0);
}

TEST_F(HqfReader, ASegmentStartingElsewhereIsSewnTo) {
  ASSERT_TRUE(Read(ReadHqfContent, TextLines({"0.000 0.000 1.000 0.000", "0.500 0.500 1.000 1.000"})));
  // No jump: the robot sews from the end of one segment to the next.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 25400}, {25400, 25400}, {12700, 12700}, {25400, 0}}));
}

TEST_F(HqfReader, CommentsRunOnIntoTheNotes) {
  ASSERT_TRUE(Read(ReadHqfContent, TextLines({"*First.", "0.000 0.000 1.000 1.000", "*Second  ", "*A", "*  B"})));
  // A comment after a full stop starts a new line; otherwise one blank joins it to the last.
  // Blanks at the end of a comment go and those at its start stay, so "A" and "  B" end up three
  // blanks apart.
  EXPECT_EQ(pattern_.PatternNotes, "First.\r\nSecond A   B");
  ASSERT_TRUE(Read(ReadHqfContent, TextLines({"*  A", "*B", "0.000 0.000 1.000 1.000"})));
  // Only the blanks that would open the whole note are dropped. Nothing of the previous read's
  // notes is left in front.
  EXPECT_EQ(pattern_.PatternNotes, "A B");
  // Windows-1252 in the file, UTF-8 in the model.
  ASSERT_TRUE(Read(ReadHqfContent, "0.000 0.000 1.000 1.000\r\n*\xA9 2022 Maker\r\n"));
  EXPECT_EQ(pattern_.PatternNotes, "\xC2\xA9 2022 Maker");
}

TEST_F(HqfReader, OtherLinesAreIgnored) {
  ASSERT_TRUE(Read(ReadHqfContent, TextLines({"0.000 0.000 1.000 1.000", "1.00 1.000 2.000 2.000", "", "END",
                                              "1.000 1.000 2.000 2.000 extra"})));
  // The two points are the ends of the first segment. The second line has a field with two
  // decimals and the last has text after its fourth field, so neither fits the segment form.
  EXPECT_EQ(pattern_.QuiltPointCount(), 2);
}

// The highest Y here is 3 inches, or 76200, and becomes 0; the point (1, 1) therefore lands at
// 76200 - 25400 = 50800.
TEST_F(HqfReader, UnusualSegmentLinesFollowThePatternAndTheSplit) {
  // A sign, or a second blank that the runs of the pattern take in: the
  // values are the first four fields between single blanks.
  ASSERT_TRUE(Read(ReadHqfContent, TextLines({"+0.000 0.000 1.000 1.000", "1.000  2.000 3.000 4.000"})));
  // (0, 0), (1, 1), then (1, 0) and (2, 3) inches, Y turned downward.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 76200}, {25400, 50800}, {25400, 76200}, {50800, 0}}));
}

TEST_F(HqfReader, RecognisesTheFirstLineOnly) {
  // The valid segment on the second line does not rescue the file, since the first line alone
  // decides whether it is an HQF.
  EXPECT_FALSE(Read(ReadHqfContent, TextLines({"HQF 1.0", "0.000 0.000 1.000 1.000"})));
  EXPECT_FALSE(ReadScanOnly(ReadHqfContent, TextLines({"HQF 1.0", "0.000 0.000 1.000 1.000"})));
  EXPECT_TRUE(ReadScanOnly(ReadHqfContent, TextLines({"*made by hand", "nothing else"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 0);
  EXPECT_TRUE(ReadSizeOnly(ReadHqfContent, TextLines({"0.000 0.000 1.000 1.000"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 0);
  EXPECT_EQ(pattern_.PatternWidth, 0);
  // Recognised, but without a point there is no design.
  EXPECT_FALSE(Read(ReadHqfContent, TextLines({"*only a comment"})));
  // A point, but no area.
  EXPECT_FALSE(Read(ReadHqfContent, TextLines({"0.000 0.000 1.000 0.000"})));
}

class CqpReader : public QuiltReaderTest {};

TEST_F(CqpReader, PenUpPointsAreJumps) {
  const std::string file = TextLines({"Exported stitch data", "PU", "X1.000 Y1.000", "PD", "X2.000 Y1.000",
                                      "X2.000 Y2.000"});
  ASSERT_TRUE(Read(ReadCqpContent, file));
  // The pen state at the time of a point line decides its flag: the point after PU is a jump, and
  // the two after PD are sewn.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 25400, true}, {25400, 25400}, {25400, 0}}));
  EXPECT_EQ(pattern_.QuiltJumpCount, 1);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 2);
  ASSERT_TRUE(Read(ReadCmdContent, file));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 3);
  EXPECT_EQ(pattern_.QuiltPointCount(), 3);
}

TEST_F(CqpReader, OnlyThreeDecimalPointsCount) {
  ASSERT_TRUE(Read(ReadCqpContent, TextLines({"PD", "X0.000 Y0.000", "X1.00 Y1.00", "X1.000 Y-1.000", "Y1.000 X1.000"})));
  // Y -1 lies an inch below the first point, hence 25400 downward. "X1.00 Y1.00" has too few
  // decimals, and the last line has its fields in the wrong order.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 0}, {25400, 25400}}));
}

TEST_F(CqpReader, UnusualPointLinesFollowThePattern) {
  // x runs from after "X" to the first blank, here nothing; y follows " Y".
  ASSERT_TRUE(Read(ReadCqpContent, TextLines({"PD", "X 1.000 Y1.000", "X+2.000 Y 3.000", "X1.000 Y1.000 Y2.000"})));
  // The file points are (0, 1), (2, 3) and (1, 1): the last line takes its y after the first " Y"
  // and ignores "Y2.000". With 3 inches as the top, y = 1 becomes 76200 - 25400 = 50800.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 50800}, {50800, 0}, {25400, 50800}}));
}

TEST_F(CqpReader, NoteBlocksJoinTheirLines) {
  ASSERT_TRUE(Read(ReadCqpContent, TextLines({"PD", "X0.000 Y0.000", "X1.000 Y1.000", "END", "PNOTE", "Made here.",
                                              "By me  ", "again", "ENOTE", "after"})));
  // Only the lines between PNOTE and ENOTE are kept. Unlike the HQF notes, these keep the blank
  // that the joining puts before the first line.
  EXPECT_EQ(pattern_.PatternNotes, " Made here.\r\nBy me again");
}

TEST_F(CqpReader, APenCommandIsWhatTheSizeOnlyModesLookFor) {
  EXPECT_TRUE(ReadSizeOnly(ReadCqpContent, TextLines({"anything", "PU", "X0.000 Y0.000"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 0);
  EXPECT_TRUE(ReadScanOnly(ReadCqpContent, TextLines({"PD"})));
  // These modes do not look at point lines, so a file that reads well as a whole is still not
  // recognised here without PU or PD.
  EXPECT_FALSE(ReadScanOnly(ReadCqpContent, TextLines({"X0.000 Y0.000", "X1.000 Y1.000"})));
  // Read whole, points without a pen command still make a design.
  EXPECT_TRUE(Read(ReadCqpContent, TextLines({"X0.000 Y0.000", "X1.000 Y1.000"})));
  EXPECT_FALSE(Read(ReadCqpContent, TextLines({"PU", "PD"})));
}

class SsdReader : public QuiltReaderTest {};

TEST_F(SsdReader, SectionsSwitchWhatALineIs) {
  ASSERT_TRUE(Read(ReadSsdContent, TextLines({":NAME", "shamrock", "5 5", ":COMMENT", "first", "second",
                                              ":POINTSEQUENCE", "0.000  0.000", "1 -1", ":END", "7 7",
                                              ":POINTSEQUENCE", "0.5 -0.5", ":END"})));
  // "5 5" under :NAME and "7 7" after :END look like points but stand outside a point sequence.
  // The second sequence carries on the same path, with no jump between the two.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 0}, {25400, 25400}, {12700, 12700}}));
  EXPECT_EQ(pattern_.PatternNotes, "\r\nfirst\r\nsecond");
  EXPECT_EQ(pattern_.LoadedFormatVariant, 7);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
}

TEST_F(SsdReader, RecognisesAColonFirst) {
  EXPECT_FALSE(Read(ReadSsdContent, TextLines({"NAME", ":POINTSEQUENCE", "0 0", "1 1"})));
  // Any section name will do; the leading colon is what is recognised.
  EXPECT_TRUE(ReadScanOnly(ReadSsdContent, TextLines({":ANYTHING"})));
  EXPECT_TRUE(ReadSizeOnly(ReadSsdContent, TextLines({":POINTSEQUENCE", "0 0", "1 1"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 0);
}

TEST_F(SsdReader, APointLineWithoutABlankFails) {
  EXPECT_FALSE(Read(ReadSsdContent, TextLines({":POINTSEQUENCE", "0 0", "1,1", ":END"})));
}

}  // namespace
