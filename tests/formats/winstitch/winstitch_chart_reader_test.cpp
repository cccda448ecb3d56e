/*
 * Feeds the chart reader with charts assembled field by field and checks the model it makes, or
 * that it refuses them. The tests start from a small valid chart, change one or a few fields,
 * build the bytes and read them into a fresh pattern. They cover the differences between versions,
 * the order in which stitch records and grid are applied, the palette, the partial "scan" and
 * "size" modes, and input that is cut short or holds numbers out of range.
 */
#include "formats/winstitch/winstitch_chart_reader.h"

#include <gtest/gtest.h>

#include <limits>

#include "kit/byte_builder.h"
#include "model/main_state.h"
#include "winstitch_test_files.h"

namespace {

class ChartReader : public WinStitchTest {
 protected:
  // A failed read is reported here, yet the pattern is still returned, so the caller's checks run
  // on whatever was read.
  PatternModel MustRead(const ChartFields& fields) {
    PatternModel m = Fresh();
    EXPECT_TRUE(ReadChartBytes(BuildChart(fields), m));
    return m;
  }
};

// The smallest chart the tests share: 2 by 2 cells with colour 1 at (1, 1) and (2, 2). Both grid
// forms describe the same picture, so a test can expect one result from every version it reads.
ChartFields Version(std::int32_t version) {
  ChartFields s;
  s.Version = version;
  s.Colors = {{0x0000FF, 40, 2, "DMC", "321", "Red"}};
  // Version 3.00 alone uses row records; the other versions take one code per cell, listed column
  // by column.
  if (version != 300) s.Grid = FixedColumns({{{1, 1, 0}, {0, 0, 0}}, {{0, 0, 0}, {1, 1, 0}}});
  if (version == 300) s.Grid = RowRecord(0, 1, {1, 0}) + RowRecord(1, 1, {0, 1});
  return s;
}

TEST_F(ChartReader, BothIdentificationsWithEveryVersion) {
  for (const char* id : {"An Ursa Software File", "X-Stitch Studio Chart"}) {
    for (std::int32_t version : {100, 300}) {
      ChartFields s = Version(version);
      s.Identification = id;
      const PatternModel m = MustRead(s);
      EXPECT_EQ(m.Grid.Get(2, 2).TopLeft, 1) << id << ' ' << version;
    }
  }
  ChartFields s = Version(100);
  // As long as the true text and different in its last character, so a comparison of just the
  // beginning would let it through.
  s.Identification = "An Ursa Software Fil_";
  PatternModel m = Fresh();
  EXPECT_FALSE(ReadChartBytes(BuildChart(s), m));
  EXPECT_FALSE(ReadChartBytes(BuildChart(s), m, "scan"));
}

TEST_F(ChartReader, VersionsOutsideOneToThreeAreRecognisedButNotRead) {
  for (std::int32_t version : {99, 301}) {
    for (const char* mode : {"full", "scan", "size"}) {
      PatternModel m = Fresh();
      // The read succeeds in each mode, but apart from the version nothing is filled in: the width
      // and the variant stay 0.
      EXPECT_TRUE(ReadChartBytes(BuildChart(Version(version)), m, mode)) << version << mode;
      EXPECT_FLOAT_EQ(m.FileVersionReal, version / 100.0f);
      EXPECT_EQ(m.FileVersionText, version == 99 ? "0.99" : "3.01");
      EXPECT_EQ(m.PatternWidth, 0);
      EXPECT_EQ(m.LoadedFormatVariant, 0);
    }
  }
}

TEST_F(ChartReader, VersionTextsAndVariants) {
  struct Case {
    std::int32_t version;
    const char* text;
    int variant;
  };
  // The version number is a hundred times the version, and its text drops trailing zeros: 150
  // becomes "1.5" and 200 becomes "2".
  for (const Case& c : {Case{100, "1", 1}, Case{150, "1.5", 1}, Case{200, "2", 1}, Case{300, "3", 2}}) {
    const PatternModel m = MustRead(Version(c.version));
    EXPECT_EQ(m.FileVersionText, c.text);
    EXPECT_EQ(m.LoadedFormatVariant, c.variant) << c.version;
    EXPECT_EQ(m.PatternWidth, 2);
    EXPECT_EQ(m.FabricCountX, 14);
    EXPECT_EQ(m.Palette[1].FlossNumber[0], "321") << c.version;
  }
}

TEST_F(ChartReader, TheBlocksAfterTheNotes) {
  // 2.00 skips 150 bytes; 1.00 and 1.50 have none; 3.00 reads its
  // copyright 100 bytes after the notes, its line breaks as blanks.
  ChartFields s = Version(300);
  s.Copyright = "(c) A\rB";
  EXPECT_EQ(MustRead(s).PatternCopyright, "(c) A B");
  s = Version(200);
  const std::string two = BuildChart(s);
  EXPECT_EQ(two.size(), BuildChart(Version(100)).size() + 150);
  EXPECT_EQ(MustRead(s).PatternCopyright, "");
  EXPECT_EQ(BuildChart(Version(150)).size(), BuildChart(Version(100)).size());
}

TEST_F(ChartReader, NotesGetCrLfOnlyWhereTheyHaveNone) {
  ChartFields s = Version(100);
  // No CR LF occurs in this text, so its lone CRs become CR LF. The next text has one already, and
  // there the lone CR stays.
  s.Notes = "  one\rtwo\r ";
  EXPECT_EQ(MustRead(s).PatternNotes, "one\r\ntwo\r\n");  // blanks are trimmed, line breaks kept
  s.Notes = "one\r\ntwo\rthree";
  EXPECT_EQ(MustRead(s).PatternNotes, "one\r\ntwo\rthree");
}

TEST_F(ChartReader, OlderVersionsHoldAHundredPaletteRecords) {
  ChartFields s = Version(100);
  s.Colors = {{0x0000FF, 40}, {0x00FF00, 41}, {0xFF0000, 42}};
  const std::string bytes = BuildChart(s);
  const PatternModel m = MustRead(s);
  EXPECT_EQ(m.ColorCount, 3);
  EXPECT_EQ(m.Palette[3].Rgb[0], 0xFF0000);
  EXPECT_TRUE(m.Palette[4].FlossNumber[0].empty());
  // The same three colours in a 3.00 file take four records.
  ChartFields three = s;
  three.Version = 300;
  three.Grid.clear();
  // The older file has 100 - 4 = 96 more palette records of 341 bytes, and lacks the 150 bytes
  // that a 3.00 file has after its notes. The older grid is taken off first, since the 3.00 chart
  // here has none.
  EXPECT_EQ(bytes.size() - s.Grid.size(), BuildChart(three).size() + 96 * 341 - 150);
}

TEST_F(ChartReader, BackStitchesAndPoints) {
  ChartFields s = Version(100);
  // The file gives positions in cells and the model in half cells, with both X values before both
  // Y values: 0.5, 2, 1, 1.5 become 1, 4, 2, 3.
  s.Backs = {{0.5f, 2, 1, 1.5f, 1}};
  // The last number is the kind: 0 makes a knot, 1 a bead.
  s.Stitches = {{3.5f, 2, 1, 0}, {1, 0.5f, 1, 1}};
  const PatternModel m = MustRead(s);
  ASSERT_EQ(m.BackStitchCount(), 1);
  EXPECT_EQ(m.BackStitches[1], (BackStitch{1, 4, 2, 3, 1, 0}));
  ASSERT_EQ(m.KnotCount(), 1);
  EXPECT_EQ(m.FrenchKnots[1], (PointStitch{7, 4, 1, 0}));
  ASSERT_EQ(m.BeadCount(), 1);
  EXPECT_EQ(m.Beads[1], (PointStitch{2, 1, 1, 0}));
  EXPECT_EQ(m.Palette[1].UsageFlags, kUsedByCells | kUsedByBackStitches | kUsedByKnots | kUsedByBeads);
  EXPECT_EQ(m.LoadedFormatVariant, 1);
}

TEST_F(ChartReader, StitchBlocksFillTheirQuarters) {
  ChartFields s = Version(300);
  s.Width = 6;
  s.Height = 6;
  s.Grid.clear();
  // Kind 2 fills one quarter, kind 5 two by two quarters and kind 8 three by three. Positions may
  // fall on half cells, so kind 5 at (4.5, 2) covers the right half of cell (5, 3) and the left
  // half of cell (6, 3).
  s.Stitches = {{0, 0, 1, 8}, {3, 4, 1, 5}, {3.5f, 4.5f, 1, 2}, {4.5f, 2, 1, 5}};
  const PatternModel m = MustRead(s);
  auto q = [&m](int x, int y) {
    const StitchCell c = m.Grid.Get(x, y);
    return std::array<int, 4>{c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight};
  };
  // Kind 8 at (0, 0): cell (1,1) whole, the left column of (2,1), the top
  // row of (1,2) and the top-left quarter of (2,2).
  EXPECT_EQ(q(1, 1), (std::array<int, 4>{1, 1, 1, 1}));
  EXPECT_EQ(q(2, 1), (std::array<int, 4>{1, 0, 1, 0}));
  EXPECT_EQ(q(1, 2), (std::array<int, 4>{1, 1, 0, 0}));
  EXPECT_EQ(q(2, 2), (std::array<int, 4>{1, 0, 0, 0}));
  EXPECT_EQ(q(4, 5), (std::array<int, 4>{1, 1, 1, 1}));  // kind 5 at (3, 4) and kind 2 at (3.5, 4.5)
  EXPECT_EQ(q(5, 3), (std::array<int, 4>{0, 1, 0, 1}));  // kind 5 at (4.5, 2)
  EXPECT_EQ(q(6, 3), (std::array<int, 4>{1, 0, 1, 0}));
  EXPECT_EQ(q(3, 3), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(m.Palette[1].UsageFlags, kUsedByCells);
  // A stitch block that fills quarters raises the variant from 2 to 3.
  EXPECT_EQ(m.LoadedFormatVariant, 3);
}

TEST_F(ChartReader, LaterStitchBlocksWinTheirQuarters) {
  ChartFields s = Version(300);
  // The first block fills the whole cell with colour 1, and the second then takes the bottom right
  // quarter for colour 2.
  s.Stitches = {{0, 0, 1, 5}, {0.5f, 0.5f, 2, 2}};
  s.Colors.push_back({});
  s.Grid.clear();
  EXPECT_EQ(MustRead(s).Grid.Get(1, 1), (StitchCell{1, 1, 1, 2, 0}));
}

TEST_F(ChartReader, AStitchBlockInAVersion100ChartMakesVariant3) {
  // Every cell code of the older grid is read after the records, so type
  // 0 codes of colour 0 empty the cells the block filled.
  ChartFields s = Version(100);
  s.Stitches = {{1, 0, 1, 3}};
  const PatternModel m = MustRead(s);
  // The variant records that a block was met, even though the grid has since emptied its cell.
  EXPECT_EQ(m.LoadedFormatVariant, 3);
  EXPECT_TRUE(m.Grid.Get(2, 1).IsEmpty());
}

TEST_F(ChartReader, OtherKindsAreSkippedButCounted) {
  ChartFields s = Version(100);
  // Colours 300 and -7 would not fit a byte, but for kinds that are skipped they are not checked.
  // The knot after them shows that reading goes on at the right place.
  s.Stitches = {{0, 0, 300, 9}, {0, 0, -7, -1}, {1, 1, 1, 0}};
  const PatternModel m = MustRead(s);
  EXPECT_EQ(m.KnotCount(), 1);
  EXPECT_EQ(m.LoadedFormatVariant, 1);
}

TEST_F(ChartReader, BlocksLeavingTheGridFail) {
  // The grid is 2 by 2 cells. Kind 8 is one and a half cells wide, so from 1.5 it would reach 3.
  // The colour 256 fails although its block fits, and 1e30 is too large to become a half cell
  // number.
  for (const ChartStitchRecord& r : {ChartStitchRecord{1.5f, 0, 1, 8}, ChartStitchRecord{-0.5f, 0, 1, 2},
                                     ChartStitchRecord{0, 1.5f, 1, 7}, ChartStitchRecord{0, 0, 256, 5},
                                     ChartStitchRecord{1e30f, 0, 1, 5}}) {
    ChartFields s = Version(100);
    s.Stitches = {r};
    PatternModel m = Fresh();
    EXPECT_FALSE(ReadChartBytes(BuildChart(s), m)) << r.X << ',' << r.Y << " kind " << r.Kind;
  }
}

TEST_F(ChartReader, BlancAndEcruFillBothFields) {
  ChartFields s = Version(100);
  // Only the last text is filled in; for "Ecru" and "Blanc" the reader must supply the DMC brand
  // and the number from it.
  s.Colors = {{0xEEEEEE, 40, 2, "", "", "", "Ecru"}, {0xFFFFFF, 40, 2, "", "", "", "Blanc"},
              {0xFFFFFF, 40, 2, "", "", "", "Blancs"}};
  const PatternModel m = MustRead(s);
  EXPECT_EQ(m.Palette[1].BrandCode[0], "DMC");
  EXPECT_EQ(m.Palette[1].FlossNumber[0], "Ecru");
  EXPECT_EQ(m.Palette[2].FlossNumber[0], "Blanc");
  EXPECT_EQ(m.Palette[3].BrandCode[0], "CUS");  // "Blancs" is a brand of its own
}

TEST_F(ChartReader, PaletteFields) {
  ChartFields s = Version(100);
  s.FabricRgb = 0x123456;
  s.Colors = {{0x0000FF, 40, 4, "ANC", "403", "Black"}};
  const PatternModel m = MustRead(s);
  EXPECT_EQ(m.Palette[0].Rgb[0], 0x123456);
  const PaletteEntry& e = m.Palette[1];
  EXPECT_EQ(e.BrandCode[0], "ANC");
  EXPECT_EQ(e.BrandName[0], "Anchor");
  EXPECT_EQ(e.LineDescription[0], "Anchor Stranded Cotton");
  EXPECT_EQ(e.FlossName[0], "Black");
  // The file holds a single strand count, which goes to all seven stitch kinds.
  EXPECT_EQ(e.StrandsByKind, (std::array<std::uint8_t, 7>{4, 4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(e.SymbolFont, "Ursa Software");
  EXPECT_EQ(e.SymbolCode, 40);
  // One more than a byte holds, so the read must fail rather than wrap round to 0.
  s.Colors[0].Strands = 256;
  PatternModel bad = Fresh();
  EXPECT_FALSE(ReadChartBytes(BuildChart(s), bad));
}

TEST_F(ChartReader, ScanOnlyAndSizeOnlyStopEarly) {
  PatternModel m = Fresh();
  // A marker value: a scan that touched the variant would overwrite the 9.
  m.LoadedFormatVariant = 9;
  const std::string bytes = BuildChart(Version(300));
  // The first 29 bytes are enough for a scan; nothing behind them may be asked for.
  ASSERT_TRUE(ReadChartBytes(bytes.substr(0, 29), m, "scan"));
  EXPECT_EQ(m.LoadedFormatVariant, 9);
  EXPECT_EQ(m.FileVersionText, "3");
  m = Fresh();
  // The size mode gets by without the end of the file, and the stitches and texts stay empty.
  ASSERT_TRUE(ReadChartBytes(bytes.substr(0, 711 - 12), m, "size"));
  EXPECT_EQ(m.PatternWidth, 2);
  EXPECT_EQ(m.PatternHeight, 2);
  EXPECT_EQ(m.BackStitchCount(), 0);
  EXPECT_EQ(m.PatternNotes, "");  // the texts before the size are passed over
  EXPECT_EQ(m.PatternCopyright, "");
  m = Fresh();
  // The size lies behind the notes, so even this mode fails when the file ends within them.
  EXPECT_FALSE(ReadChartBytes(bytes.substr(0, 29 + 300), m, "size"));  // cut inside the notes
}

// Mends of what the format leaves open or would keep wrong.
TEST_F(ChartReader, MoreThanAThousandRowsBefore300Fail) {
  ChartFields s = Version(100);
  s.Height = 1001;
  s.Width = 1;
  // Bytes for all 1001 rows are present, so the failure comes from the row limit and not from a
  // grid cut short.
  s.Grid = ByteBuilder().I32(3000).Zeros(1001 * 3).Data();
  PatternModel m = Fresh();
  EXPECT_FALSE(ReadChartBytes(BuildChart(s), m));
  // The size alone can still be read, because the limit concerns the grid, which this mode does
  // not reach.
  EXPECT_TRUE(ReadChartBytes(BuildChart(s), m, "size"));
  s.Version = 300;
  s.Grid.clear();
  m = Fresh();
  EXPECT_TRUE(ReadChartBytes(BuildChart(s), m));
}

TEST_F(ChartReader, AColourCountOutsideAByteFails) {
  for (std::int16_t count : {-1, 256}) {
    ChartFields s = Version(300);
    // Set apart from the colour list, so that the stored count disagrees with the records.
    s.ColorCount = count;
    PatternModel m = Fresh();
    EXPECT_FALSE(ReadChartBytes(BuildChart(s), m)) << count;
  }
}

TEST_F(ChartReader, ColoursUsedAboveTheCountRaiseIt) {
  ChartFields s = Version(300);
  // The palette has one colour, while the grid uses 3 and the back stitch 2. The count goes up to
  // the highest number used, and entries 2 and 3 are completed as custom colours.
  s.Grid = RowRecord(0, 1, {1, 3});
  s.Backs = {{0, 1, 0, 1, 2}};
  const PatternModel m = MustRead(s);
  EXPECT_EQ(m.ColorCount, 3);
  for (int i : {2, 3}) {
    EXPECT_EQ(m.Palette[i].BrandCode[0], "CUS") << i;
    EXPECT_EQ(m.Palette[i].SymbolFont, "Ursa Software");
    EXPECT_EQ(m.Palette[i].SymbolCode, 32);  // file symbol 0 without a map
  }
  ChartFields older = Version(100);
  // Colour 5 stands as B in the last cell. It lies within the hundred records of an older chart,
  // and its symbol code is 0 where the raised entries of the 3.00 chart had 32.
  older.Grid = FixedColumns({{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 5, 1}}});
  const PatternModel o = MustRead(older);
  EXPECT_EQ(o.ColorCount, 5);
  EXPECT_EQ(o.Palette[5].SymbolCode, 0);
}

TEST_F(ChartReader, AnOlderCountBeyondTheHundredRecordsCompletesTheRest) {
  ChartFields s = Version(100);
  // Entries 101 to 120 have no record in the file, yet the count is kept and they are given the
  // usual symbol font.
  s.ColorCount = 120;
  const PatternModel m = MustRead(s);
  EXPECT_EQ(m.ColorCount, 120);
  EXPECT_EQ(m.Palette[100].BrandCode[0], "CUS");
  EXPECT_EQ(m.Palette[120].SymbolFont, "Ursa Software");
}

TEST_F(ChartReader, EveryTruncationFails) {
  for (std::int32_t version : {100, 300}) {
    ChartFields s = Version(version);
    s.Backs = {{0, 1, 0, 1, 1}};
    s.Stitches = {{1, 1, 1, 0}};
    const std::string bytes = BuildChart(s);
    // A 3.00 grid may end after any whole record; other cuts fail.
    const std::size_t grid = bytes.size() - s.Grid.size();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      // With two columns a row record takes 7 bytes. A cut at a multiple of 7 from the grid's
      // start, the empty grid included, leaves a valid chart and is passed over.
      if (version == 300 && size >= grid && (size - grid) % 7 == 0) continue;
      PatternModel m = Fresh();
      EXPECT_FALSE(ReadChartBytes(bytes.substr(0, size), m)) << version << " cut at " << size;
    }
  }
}

TEST_F(ChartReader, HostileCountsFailCleanly) {
  struct Case {
    const char* name;
    std::size_t offset;  // in a 1.00 chart without records
    std::int32_t value;
    bool as_int16;
  };
  // The offsets hold for a 1.00 chart without stitch records. Should the layout of the built chart
  // change, they have to move with it, or the patches would hit other fields.
  const Case cases[] = {
      {"back-stitch count", 553, 0x7FFFFFFF, false},
      {"negative back-stitch count", 553, -1, false},
      {"stitch count", 557, 200000000, false},
      {"negative stitch count", 557, -5, false},
      {"width", 545, -3, true},
      {"height", 547, 30000, true},
      {"width beyond the grid bytes", 545, 4000, true},
  };
  for (const Case& c : cases) {
    // The number is changed in the finished bytes, so the rest of the chart remains valid and the
    // patched count or size alone causes the failure.
    std::string bytes = BuildChart(Version(100));
    ByteBuilder patch;
    patch.Bytes(bytes);
    // Width at 545 and height at 547 are neighbours of two bytes; a patch of four bytes on the
    // width would overwrite the height.
    if (c.as_int16) {
      patch.PatchU16(c.offset, static_cast<std::uint16_t>(c.value));
    } else {
      patch.PatchU32(c.offset, static_cast<std::uint32_t>(c.value));
    }
    PatternModel m = Fresh();
    EXPECT_FALSE(ReadChartBytes(patch.Data(), m)) << c.name;
  }
  // Singles that no half-cell number can hold.
  for (float bad : {1e10f, -1e10f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // A NaN compares false with every number, so a range test that looks for values too low or too
    // high would miss it. The reader has to refuse it along with the infinite and the oversized
    // values.
    ChartFields s = Version(100);
    s.Backs = {{bad, 0, 0, 0, 1}};
    PatternModel m = Fresh();
    EXPECT_FALSE(ReadChartBytes(BuildChart(s), m)) << bad;
    s = Version(100);
    // The fabric count is a single as well and has to refuse the same values.
    s.FabricCount = bad;
    m = Fresh();
    EXPECT_FALSE(ReadChartBytes(BuildChart(s), m)) << bad;
  }
}

}  // namespace
