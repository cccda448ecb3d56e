/*
 * Checks the motif format in both directions: lines of text read into a pattern model, and a model
 * written back as lines. A motif is a strict sequence of identification, width, height, cells,
 * points, back stitches and colours, where each of the four lists starts with its count. A wrong
 * count therefore shifts whatever follows, and many tests are about refusing such counts. The
 * reader tests build their input with Motif, while the writer tests compare text or read it back.
 */
#include <gtest/gtest.h>

#include "formats/winstitch/winstitch_format.h"
#include "formats/winstitch/winstitch_motif_reader.h"
#include "formats/winstitch/winstitch_motif_writer.h"
#include "kit/model_builder.h"
#include "winstitch_test_files.h"

namespace {

using winstitch::kMotifV1;
using winstitch::kMotifV2;

// A motif of the lines given for the cells, points, back stitches and
// colours, after the identification and the size.
std::string Motif(const char* id, int width, int height, const std::vector<std::string>& body) {
  std::vector<std::string> lines = {id, std::to_string(width), std::to_string(height)};
  lines.insert(lines.end(), body.begin(), body.end());
  return MotifLines(lines);
}
// The quotes belong to the identification line itself; without them the file is not recognised.
constexpr const char* kV1 = "\"Studio Motif V1\"";
constexpr const char* kV2 = "\"Stitch Motif V2\"";

class MotifReader : public WinStitchTest {
 protected:
  // A failed read is reported but does not stop the test, and the model is returned as the reader
  // left it.
  PatternModel MustRead(const std::string& bytes) {
    PatternModel m = Fresh();
    EXPECT_TRUE(ReadMotifBytes(bytes, m));
    return m;
  }
  bool Fails(const std::string& bytes) {
    PatternModel m = Fresh();
    return !ReadMotifBytes(bytes, m);
  }
};

TEST_F(MotifReader, Identification) {
  // These lines are a size of 1 by 1 and then four counts of zero, so the body suits either
  // identification.
  const std::string body = MotifLines({"1", "1", "0", "0", "0", "0"}).substr(0);
  PatternModel m = Fresh();
  EXPECT_TRUE(ReadMotifBytes(std::string(kV1) + "\r\n" + body, m, "scan"));
  EXPECT_FLOAT_EQ(m.FileVersionReal, 1);
  m = Fresh();
  EXPECT_TRUE(ReadMotifBytes(std::string(kV2) + "\n" + body, m));  // LF alone ends a line too
  EXPECT_FLOAT_EQ(m.FileVersionReal, 2);
  EXPECT_EQ(m.LoadedFormatVariant, 2);
  EXPECT_EQ(m.FileVersionText, "");
  // The identification must match to the last character: missing quotes, a blank after them, lower
  // case and an unknown version are each refused, by the scan and by the full read alike.
  for (const char* other : {"Studio Motif V1", "\"Studio Motif V1\" ", "\"studio motif v1\"", "\"Stitch Motif V3\""}) {
    m = Fresh();
    EXPECT_FALSE(ReadMotifBytes(std::string(other) + "\r\n" + body, m, "scan")) << other;
    EXPECT_FALSE(ReadMotifBytes(std::string(other) + "\r\n" + body, m)) << other;
  }
}

TEST_F(MotifReader, SizeOnlyStopsAtTheSize) {
  PatternModel m = Fresh();
  // The text ends after the height, which a full read would refuse. Blanks around 12 are ignored
  // and 7.6 is rounded to 8.
  EXPECT_TRUE(ReadMotifBytes(MotifLines({kV1, " 12 ", "7.6"}), m, "size"));
  EXPECT_EQ(m.PatternWidth, 12);
  EXPECT_EQ(m.PatternHeight, 8);
  EXPECT_EQ(m.LoadedFormatVariant, 1);
}

// Each record is column, row, two colours and a type, with positions counted from 0 while the grid
// counts from 1. Type 1 uses the first colour and type 2 the second. The type is compared
// unrounded, since 0.5 would otherwise place a cell as type 0 or 1. The -1 in the fifth record
// makes it void, so colour 4 stays unused.
TEST_F(MotifReader, CellRecordsPlaceTheirCodes) {
  const PatternModel m = MustRead(Motif(kV1, 3, 2,
                                        {"5",                              //
                                         "0", "0", "5", "0", "1",          // (5, 0, 1)
                                         "1", "0", "0", "7", "2",          // (0, 7, 2)
                                         "2", "0", "5", "7", "0.5",        // a type 0.5: nothing
                                         "2", "1", "5", "7", "3",          // a type 3: nothing
                                         "0", "1", "4", "-1", "1",         // (4, -1, 1): nothing
                                         "0", "0", "0", "0", "0"}));
  EXPECT_EQ(m.Grid.Get(1, 1), (StitchCell{5, 0, 5, 5, 0}));
  EXPECT_EQ(m.Grid.Get(2, 1), (StitchCell{0, 7, 7, 7, 0}));
  EXPECT_TRUE(m.Grid.Get(3, 1).IsEmpty());
  EXPECT_TRUE(m.Grid.Get(3, 2).IsEmpty());
  EXPECT_TRUE(m.Grid.Get(1, 2).IsEmpty());
  EXPECT_EQ(m.Palette[5].UsageFlags, kUsedByCells);
  EXPECT_EQ(m.Palette[4].UsageFlags, 0);
  EXPECT_EQ(m.ColorCount, 7);  // raised to the colours the cells use
}

// Column -1 is the single position outside the grid that is accepted. Column -2, column 1 of a
// grid one wide, and colour 256 make the read fail.
TEST_F(MotifReader, TheUnusedColumnPlacesNothingButCountsItsColour) {
  const PatternModel m = MustRead(Motif(kV1, 1, 1, {"1", "-1", "0", "3", "0", "0", "0", "0", "0"}));
  EXPECT_TRUE(m.Grid.Get(1, 1).IsEmpty());
  EXPECT_EQ(m.Palette[3].UsageFlags, kUsedByCells);
  EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"1", "-2", "0", "3", "0", "0", "0", "0", "0"})));
  EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"1", "1", "0", "3", "0", "0", "0", "0", "0"})));
  EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"1", "0", "0", "256", "0", "0", "0", "0", "0"})));
}

// Positions are kept in half cells, so .5 and 1.5 become 1 and 3, and -.5 becomes -1. The flag is
// compared with its case, so the lower-case #true# gives a knot. Both lists are filled from index
// 1.
TEST_F(MotifReader, PointsAreKnotsUnlessExactlyTrue) {
  const PatternModel m = MustRead(Motif(kV1, 2, 2,
                                        {"0", "3",                          //
                                         ".5", "1.5", "1", "#TRUE#",        //
                                         "1", "0", "2", "#true#",           //
                                         "1.5", "-.5", "2", "#FALSE#",      //
                                         "0", "0"}));
  ASSERT_EQ(m.BeadCount(), 1);
  EXPECT_EQ(m.Beads[1], (PointStitch{1, 3, 1, 0}));
  ASSERT_EQ(m.KnotCount(), 2);
  EXPECT_EQ(m.FrenchKnots[1], (PointStitch{2, 0, 2, 0}));
  EXPECT_EQ(m.FrenchKnots[2], (PointStitch{3, -1, 2, 0}));
  EXPECT_EQ(m.Palette[1].UsageFlags, kUsedByBeads);
  EXPECT_EQ(m.Palette[2].UsageFlags, kUsedByKnots);
}

TEST_F(MotifReader, BackStitches) {
  const PatternModel m = MustRead(Motif(kV1, 2, 2, {"0", "0", "1", "0", ".5", "2", "1.5", "4", "0"}));
  ASSERT_EQ(m.BackStitchCount(), 1);
  // The file gives the two ends one after the other, 0 and .5, then 2 and 1.5. The model groups
  // them by axis and in half cells, hence 0, 4, 1, 3, followed by colour 4.
  EXPECT_EQ(m.BackStitches[1], (BackStitch{0, 4, 1, 3, 4, 0}));
  EXPECT_EQ(m.Palette[4].UsageFlags, kUsedByBackStitches);
  // Counts must fit a signed 16-bit number and must not be negative: 32768 is the first value too
  // large.
  EXPECT_TRUE(Fails(Motif(kV1, 2, 2, {"0", "0", "32768"})));
  EXPECT_TRUE(Fails(Motif(kV1, 2, 2, {"0", "0", "-1", "0"})));
}

// The quoted text is split at the first blank: what precedes it is the brand, and the rest,
// without leading blanks and in upper case, is the number. With no blank the whole text is the
// number and the brand becomes CUS. A quote inside a name is dropped, so Na"me reads as Name.
TEST_F(MotifReader, BrandLines) {
  struct Case {
    const char* line;
    const char* brand;
    const char* number;
  };
  const Case cases[] = {
      {"\"DMC 310\"", "DMC", "310"},      {"\"DMC   310\"", "DMC", "310"}, {"\"310\"", "CUS", "310"},
      {"\"ANC 403 x\"", "ANC", "403 X"},  {"\"\"", "CUS", ""},            {"\"DMC \"", "DMC", ""},
  };
  for (const Case& c : cases) {
    const PatternModel m = MustRead(Motif(kV1, 1, 1, {"0", "0", "0", "1", "\"Na\"me\"", c.line, "255", "#TRUE#"}));
    EXPECT_EQ(m.Palette[1].BrandCode[0], c.brand) << c.line;
    EXPECT_EQ(m.Palette[1].FlossNumber[0], c.number) << c.line;
    EXPECT_EQ(m.Palette[1].FlossName[0], "Name");
    EXPECT_EQ(m.Palette[1].Rgb[0], 255);
    // Strands from the fabric's defaults; whether used comes from stitches.
    EXPECT_EQ(m.Palette[1].StrandsByKind, m.Palette[0].StrandsByKind);
    // The colour's own line says #TRUE#, but no stitch uses it, so it counts as unused.
    EXPECT_EQ(m.Palette[1].UsageFlags, 0);
  }
}

// A colour in a motif has no symbol line, so its symbol starts as number 0. Version 1 takes that
// as a code and keeps it. Version 2 looks it up in the symbol map, which gives 32 without a map
// file and 90 once the pair (90, 0) is written.
TEST_F(MotifReader, SymbolZeroInEachVersion) {
  const std::vector<std::string> body = {"0", "0", "0", "1", "\"a\"", "\"DMC 310\"", "0", "#FALSE#"};
  EXPECT_EQ(MustRead(Motif(kV1, 1, 1, body)).Palette[1].SymbolCode, 0);
  EXPECT_EQ(MustRead(Motif(kV2, 1, 1, body)).Palette[1].SymbolCode, 32);
  WriteSymbolMap({{90, 0}});
  EXPECT_EQ(MustRead(Motif(kV2, 1, 1, body)).Palette[1].SymbolCode, 90);
  EXPECT_EQ(MustRead(Motif(kV2, 1, 1, body)).Palette[1].SymbolFont, "Ursa Software");
}

TEST_F(MotifReader, NumbersReadAsTheProgramReadsThem) {
  // Blanks before, anything after the number; no number at all is 0.
  const PatternModel m = MustRead(Motif(kV1, 2, 2, {"1", "  1 cells", "x", "+3", "0", "0 ", "0", "0", "0"}));
  EXPECT_EQ(m.Grid.Get(2, 1), (StitchCell{3, 3, 3, 3, 0}));
}

TEST_F(MotifReader, ColourCountsOutsideAByteFail) {
  for (const char* count : {"-1", "256"}) EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"0", "0", "0", count}))) << count;
}

// A negative count of cell records would count down without end.
TEST_F(MotifReader, ANegativeCellCountFailsAtOnce) {
  EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"-1", "0", "0", "0", "0", "0", "0", "0", "0"})));
  // Large counts must be refused before any work is done in proportion to them, and 1e300 does not
  // fit an integer at all.
  EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"2000000000", "0", "0", "0", "0", "0"})));
  EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"1e300"})));
}

// A list that runs out of lines fails instead of being filled with zeros. The second case promises
// three back stitches and has lines for one; the third promises 200 colours and has a single name.
TEST_F(MotifReader, CountsBeyondTheLinesLeftFail) {
  EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"0", "30000"})));
  EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"0", "0", "3", "0", "0", "1", "1", "0"})));
  EXPECT_TRUE(Fails(Motif(kV1, 1, 1, {"0", "0", "0", "200", "\"a\""})));
}

TEST_F(MotifReader, EveryTruncationFails) {
  // There is one cell, one point, one back stitch and one colour, so the cuts fall inside each
  // kind of record.
  const std::string bytes = Motif(kV2, 2, 1,
                                  {"1", "1", "0", "1", "0", "0", "1", "1", "1", "1", "#TRUE#", "1", "0", "0", "1",
                                   "1", "1", "1", "\"Black\"", "\"DMC 310\"", "0", "#TRUE#"});
  ASSERT_FALSE(Fails(bytes));
  // Cutting before the last line's end leaves it there, shorter.
  for (std::size_t size = 0; size + 8 < bytes.size(); ++size) {
    PatternModel m = Fresh();
    EXPECT_FALSE(ReadMotifBytes(bytes.substr(0, size), m)) << size;
  }
}

// The first two bodies are well formed and empty, so the size alone makes them fail: no width at
// all, and a width of 4001. The 40000 is beyond a signed 16-bit number.
TEST_F(MotifReader, SizesTheGridCannotTakeFail) {
  EXPECT_TRUE(Fails(Motif(kV1, 0, 5, {"0", "0", "0", "0"})));
  EXPECT_TRUE(Fails(Motif(kV1, 4001, 1, {"0", "0", "0", "0"})));
  EXPECT_TRUE(Fails(MotifLines({kV1, "40000", "1"})));
}

class MotifWriter : public WinStitchTest {};

// Whole numbers have a blank in place of a plus sign and another after them. Coordinates come from
// half cells, without padding and without a zero before the point: 7 is written 3.5 and 1 is
// written .5.
TEST_F(MotifWriter, WrittenForms) {
  EXPECT_EQ(MotifWholeNumber(5), " 5 ");
  EXPECT_EQ(MotifWholeNumber(0), " 0 ");
  EXPECT_EQ(MotifWholeNumber(-1), "-1 ");
  const std::pair<int, const char*> coordinates[] = {{6, "3"},   {7, "3.5"}, {1, ".5"},  {-1, "-.5"},
                                                      {0, "0"},   {-3, "-1.5"}, {-2, "-1"}, {3, "1.5"}};
  for (const auto& [half, text] : coordinates) EXPECT_EQ(MotifCoordinate(static_cast<std::int16_t>(half)), text);
}

// Cells without a stitch are written too, so the record count is width times height.
TEST_F(MotifWriter, TenByTenHasAHundredCellRecords) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "310", 0).Full(3, 4, 1);
  const std::string text = EncodeWinStitchMotif(b.Model(), kMotifV1);
  const std::string head = "\"Studio Motif V1\"\r\n 10 \r\n 10 \r\n 100 \r\n 0 \r\n";
  // The builder's cell (3, 4) becomes column 2, row 3 in the file. Columns come first, so 2 * 10 +
  // 3 = 23 records stand before it.
  EXPECT_EQ(text.substr(0, head.size()), head);
  // Column-major: record (2, 3) is the 24th.
  const std::string record = " 2 \r\n 3 \r\n 1 \r\n 1 \r\n 0 \r\n";
  EXPECT_NE(text.find(record), std::string::npos);
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  // Four lines up to the cell count, 100 records of five lines, the counts of points, back
  // stitches and colours, then four lines for the one colour.
  EXPECT_EQ(lines, 4 + 500 + 1 + 1 + 1 + 4);
}

TEST_F(MotifWriter, PointsBackStitchesAndColours) {
  ModelBuilder b;
  b.Chart(2, 2).AddColor(1, "DMC", "310", 0x000000, "Black").AddColor(2, "ANCHOR1", "403", 0x0000FF);
  b.Bead(1, 3, 1).Knot(7, 4, 2).Back(0, 1, 2, 4, 1);
  const std::string text = EncodeWinStitchMotif(b.Model(), kMotifV2);
  // Knots are written before beads, although the bead was added first. The back stitch goes out
  // end by end, so 0, 1, 2, 4 in half cells gives 0, .5, 1, 2. The seven letters of ANCHOR1 are
  // not cut, and an empty name still takes a quoted line.
  const std::string tail =
      " 2 \r\n3.5\r\n2\r\n 2 \r\n#FALSE#\r\n.5\r\n1.5\r\n 1 \r\n#TRUE#\r\n"
      " 1 \r\n0\r\n.5\r\n1\r\n2\r\n 1 \r\n"
      " 2 \r\n\"Black\"\r\n\"DMC 310\"\r\n 0 \r\n#TRUE#\r\n\"\"\r\n\"ANCHOR1 403\"\r\n 255 \r\n#TRUE#\r\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(text.substr(0, 19), "\"Stitch Motif V2\"\r\n");
}

TEST_F(MotifWriter, TextsStayOnTheirLines) {
  ModelBuilder b;
  b.Chart(1, 1).AddColor(1, "DMC", std::string(300, '9'), 0, "Two\r\nlines" + std::string(60, 'x'));
  const std::string text = EncodeWinStitchMotif(b.Model(), kMotifV1);
  PatternModel m = Fresh();
  ASSERT_TRUE(ReadMotifBytes(text, m));
  // CR and LF each become a blank, so a name cannot add a line and shift the colours after it. The
  // name is cut to 50 characters: the 10 of "Two  lines" and 40 of the x.
  EXPECT_EQ(m.Palette[1].FlossName[0], "Two  lines" + std::string(40, 'x'));
  // The quoted line is limited to 254 characters. Two quotes and the four characters of "DMC "
  // leave 248 of the 300 digits.
  EXPECT_EQ(m.Palette[1].FlossNumber[0].size(), 254u - 2 - 4);
  EXPECT_EQ(m.ColorCount, 1);
}

}  // namespace
