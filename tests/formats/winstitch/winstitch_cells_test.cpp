/*
 * Checks how stitch cells turn into the chart's cell codes and back, first on single codes and
 * layers, then through whole charts written and read again. A code holds two colours and a type
 * that says which quarters they take. Version 1.00 charts store one code per cell in columns of
 * fixed length, while version 3.00 charts spread a code over up to three row records that are
 * applied in file order. The two forms therefore keep different things, and the table of cell
 * kinds lists the expected result for both.
 */
#include "formats/winstitch/winstitch_cells.h"

#include <gtest/gtest.h>

#include "formats/winstitch/winstitch_chart_reader.h"
#include "formats/winstitch/winstitch_chart_writer.h"
#include "formats/winstitch/winstitch_format.h"
#include "kit/model_builder.h"
#include "model/cell_classification.h"
#include "services/settings.h"
#include "winstitch_test_files.h"

namespace {

using winstitch::kChartVersion100;
using winstitch::kChartVersion300;

// Quarters go top left, top right, bottom left, bottom right; the ints are narrowed so that tests
// can use plain literals.
StitchCell Quarters(int tl, int tr, int bl, int br, int form = 0) {
  return {static_cast<std::uint8_t>(tl), static_cast<std::uint8_t>(tr), static_cast<std::uint8_t>(bl),
          static_cast<std::uint8_t>(br), static_cast<std::uint8_t>(form)};
}

// A code applied to the cell `before` must leave `after`; `places` is the decoder's return value.
struct DecodeCase {
  UrsaCellCode code;
  StitchCell before;
  StitchCell after;
  bool places;
};

TEST(UrsaCellCodes, DecodeIntoQuarters) {
  const StitchCell full = Quarters(9, 9, 9, 9);
  // With both colours given, A takes three quarters and B the remaining one: top right for type 1,
  // bottom right for type 2. With A at 0, B takes three quarters instead, so {0, 7, 1} leaves the
  // bottom left empty and {0, 7, 2} the top left.
  const DecodeCase cases[] = {
      {{5, 0, 1}, {}, Quarters(5, 0, 5, 5), true},
      {{0, 7, 1}, {}, Quarters(7, 7, 0, 7), true},
      {{5, 7, 1}, {}, Quarters(5, 7, 5, 5), true},
      {{5, 0, 2}, {}, Quarters(5, 5, 5, 0), true},
      {{0, 7, 2}, {}, Quarters(0, 7, 7, 7), true},
      {{5, 7, 2}, {}, Quarters(5, 5, 5, 7), true},
      {{0, 7, 0}, full, StitchCell{}, true},   // type 0 writes a even when it is 0
      {{0, 0, 1}, full, full, false},          // a diagonal without a colour
      {{3, 4, 5}, full, full, false},          // an unknown type
      {{4, -1, 1}, full, full, false},         // a negative colour (a motif's)
      {{0, 0, -1}, full, full, false},
  };
  for (const DecodeCase& c : cases) {
    StitchCell cell = c.before;
    UrsaColorUse use{};
    EXPECT_EQ(DecodeUrsaCellCode(c.code, cell, use), c.places) << c.code.A << ',' << c.code.B << ',' << c.code.Type;
    // Compared even when nothing is placed, which shows that a refused code leaves the cell as it
    // was.
    EXPECT_EQ(cell, c.after) << c.code.A << ',' << c.code.B << ',' << c.code.Type;
  }
}

TEST(UrsaCellCodes, ColoursWrittenAreMarkedAsUsedByCells) {
  StitchCell cell;
  UrsaColorUse use{};
  DecodeUrsaCellCode({5, 7, 2}, cell, use);
  // Colour 0 stands for an empty cell, so writing it must not mark entry 0 as used.
  DecodeUrsaCellCode({0, 0, 0}, cell, use);
  EXPECT_EQ(use[5], kUsedByCells);
  EXPECT_EQ(use[7], kUsedByCells);
  EXPECT_EQ(use[0], 0);
  DecodeUrsaCellCode({3, 4, 5}, cell, use);
  EXPECT_EQ(use[3], 0);
}

TEST(UrsaCellCodes, AColourBeyondAByteFails) {
  StitchCell cell;
  UrsaColorUse use{};
  EXPECT_THROW(DecodeUrsaCellCode({256, 0, 0}, cell, use), FieldError);
  // Type 0 writes A whatever it is, so -1 throws here, while the negative colour of a type 1 code
  // in the table above simply places nothing.
  EXPECT_THROW(DecodeUrsaCellCode({-1, 0, 0}, cell, use), FieldError);
  EXPECT_THROW(DecodeUrsaCellCode({0, 300, 2}, cell, use), FieldError);
  EXPECT_NO_THROW(DecodeUrsaCellCode({300, 5, 7}, cell, use));  // a type that places nothing
}

// Every cell kind the classification gives, with what each encoding keeps.
struct KindCase {
  const char* name;
  StitchCell cell;
  StitchCell fixed_columns;  // read back from a version 1.00 chart
  StitchCell row_records;    // read back from a version 3.00 chart
};

// Row records lay A over the whole cell and then put B into one corner. Where A is 0, as for {5,
// 5, 0, 5} with code (0, 5, type 1), that one corner is all that remains. The three-quarter kinds
// with a 7 in the first or third quarter come back with the 7 in three quarters, because the code
// has a corner for B only at the top right or bottom right. Halves, single quarters and mixed
// cells have no code and come back empty.
const KindCase kCellKinds[] = {
    {"empty", {}, {}, {}},
    {"full", Quarters(5, 5, 5, 5), Quarters(5, 5, 5, 5), Quarters(5, 5, 5, 5)},
    {"three-quarter 012", Quarters(5, 5, 5, 0), Quarters(5, 5, 5, 0), Quarters(5, 5, 5, 0)},
    {"three-quarter 012 + 7", Quarters(5, 5, 5, 7), Quarters(5, 5, 5, 7), Quarters(5, 5, 5, 7)},
    {"three-quarter 013", Quarters(5, 5, 0, 5), Quarters(5, 5, 0, 5), Quarters(0, 5, 0, 0)},
    {"three-quarter 013 + 7", Quarters(5, 5, 7, 5), Quarters(7, 5, 7, 7), Quarters(7, 5, 7, 7)},
    {"three-quarter 023", Quarters(5, 0, 5, 5), Quarters(5, 0, 5, 5), Quarters(5, 0, 5, 5)},
    {"three-quarter 023 + 7", Quarters(5, 7, 5, 5), Quarters(5, 7, 5, 5), Quarters(5, 7, 5, 5)},
    {"three-quarter 123", Quarters(0, 5, 5, 5), Quarters(0, 5, 5, 5), Quarters(0, 0, 0, 5)},
    {"three-quarter 123 + 7", Quarters(7, 5, 5, 5), Quarters(7, 7, 7, 5), Quarters(7, 7, 7, 5)},
    {"half falling", Quarters(5, 0, 0, 5), {}, {}},
    {"half rising", Quarters(0, 5, 5, 0), {}, {}},
    {"quarter 0", Quarters(5, 0, 0, 0), {}, {}},
    {"quarter 3", Quarters(0, 0, 0, 5), {}, {}},
    {"mixed", Quarters(1, 2, 3, 4), {}, {}},
    {"two quarters", Quarters(5, 6, 0, 0), {}, {}},
    {"petite 0", Quarters(5, 0, 0, 0, 1), {}, {}},
    {"petites full", Quarters(5, 5, 5, 5, 15), Quarters(5, 5, 5, 5), Quarters(5, 5, 5, 5)},
};

PatternModel OneCellPerColumn(const std::vector<StitchCell>& cells) {
  ModelBuilder m;
  m.Chart(static_cast<int>(cells.size()), 1);
  // Seven entries cover the highest colour number used in the table of kinds.
  for (int i = 1; i <= 7; ++i) m.AddColor(i, "DMC", std::to_string(i), i * 0x111111);
  for (std::size_t x = 0; x < cells.size(); ++x) m.Cell(static_cast<int>(x + 1), 1, cells[x]);
  return m.Build();
}

class CellKinds : public WinStitchTest {
 protected:
  // The pattern is returned even when the read fails, so the caller's own checks then fail too and
  // name the cell kind.
  PatternModel RoundTrip(const PatternModel& m, int version) {
    PatternModel read = Fresh();
    EXPECT_TRUE(ReadChartBytes(EncodeWinStitchChart(m, version), read));
    return read;
  }
};

TEST_F(CellKinds, BothBlocksKeepWhatTheirCodesCanSay) {
  std::vector<StitchCell> cells;
  for (const KindCase& k : kCellKinds) cells.push_back(k.cell);
  const PatternModel m = OneCellPerColumn(cells);
  const PatternModel v1 = RoundTrip(m, kChartVersion100);
  const PatternModel v3 = RoundTrip(m, kChartVersion300);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Grid columns count from 1, table rows from 0.
    const int x = static_cast<int>(i + 1);
    EXPECT_EQ(v1.Grid.Get(x, 1), kCellKinds[i].fixed_columns) << kCellKinds[i].name;
    EXPECT_EQ(v3.Grid.Get(x, 1), kCellKinds[i].row_records) << kCellKinds[i].name;
  }
}

TEST_F(CellKinds, TheExportOptionsWidenQuartersAndHalves) {
  const std::vector<StitchCell> cells = {Quarters(5, 0, 0, 0), Quarters(0, 5, 5, 0), Quarters(5, 0, 0, 5)};
  const PatternModel m = OneCellPerColumn(cells);

  Setting().CvQuaPCS = true;
  // The quarter becomes the three-quarter stitch the classification makes
  // of it.
  const StitchCell quarter_as_three = [&] {
    // The expected cell comes straight from the encoder and decoder with the option passed by
    // hand, so the chart below tests that the setting reaches the writer.
    StitchCell expected;
    UrsaColorUse use{};
    DecodeUrsaCellCode(EncodeUrsaCellCode(cells[0], kQuartersAsThreeQuarters | kIgnorePetites), expected, use);
    return expected;
  }();
  // Without this check an encoder that dropped the quarter would make the next comparison pass on
  // two empty cells.
  EXPECT_FALSE(quarter_as_three.IsEmpty());
  EXPECT_EQ(RoundTrip(m, kChartVersion100).Grid.Get(1, 1), quarter_as_three);
  // The quarter option leaves halves alone, so the rising half is still dropped.
  EXPECT_TRUE(RoundTrip(m, kChartVersion100).Grid.Get(2, 1).IsEmpty());

  // Switched off again so that the half option is tested by itself; the quarter must then come
  // back empty.
  Setting().CvQuaPCS = false;
  Setting().CvHlfPCS = true;
  for (int version : {kChartVersion100, kChartVersion300}) {
    const PatternModel read = RoundTrip(m, version);
    EXPECT_TRUE(read.Grid.Get(1, 1).IsEmpty()) << version;
    EXPECT_EQ(read.Grid.Get(2, 1), Quarters(5, 5, 5, 5)) << version;  // rising half: its TR colour
    EXPECT_EQ(read.Grid.Get(3, 1), Quarters(5, 5, 5, 5)) << version;
  }
}

TEST(UrsaCellLayers, LayersSetByEachKind) {
  const UrsaCellLayers empty = EncodeUrsaCellLayers({}, kIgnorePetites);
  EXPECT_EQ(empty.Used, (std::array<bool, 3>{false, false, false}));
  const UrsaCellLayers three = EncodeUrsaCellLayers(Quarters(0, 5, 5, 5), kIgnorePetites);
  // Every layer of a three-quarter stitch is written, the empty first one
  // too.
  EXPECT_EQ(three.Used, (std::array<bool, 3>{true, true, true}));
  // The layers are A, B and type: no first colour, colour 5 as the second, and type 2, which
  // leaves the top left empty.
  EXPECT_EQ(three.Value, (std::array<std::uint8_t, 3>{0, 5, 2}));
  const UrsaCellLayers half = EncodeUrsaCellLayers(Quarters(5, 0, 0, 5), kIgnorePetites);
  EXPECT_EQ(half.Used, (std::array<bool, 3>{false, false, false}));
}

class GridBlocks : public WinStitchTest {};

TEST_F(GridBlocks, ARowBeyondTheHeightEndsTheGrid) {
  ChartFields s;
  s.Width = 2;
  s.Height = 2;
  s.Colors = {{}, {}};
  // Rows count from 0, so in a grid of height 2 the record for row 2 lies outside. It ends the
  // reading, and the valid record for row 1 after it is not applied.
  s.Grid = RowRecord(0, 1, {1, 1}) + RowRecord(2, 1, {2, 2}) + RowRecord(1, 1, {2, 2});
  PatternModel m = Fresh();
  ASSERT_TRUE(ReadChartBytes(BuildChart(s), m));
  EXPECT_EQ(m.Grid.Get(1, 1), Quarters(1, 1, 1, 1));
  EXPECT_TRUE(m.Grid.Get(1, 2).IsEmpty());
  // Even bytes that are no records at all are left unread.
  s.Grid = RowRecord(1, 1, {2, 2}) + RowRecord(5, 1, {}) + "rubbish";
  m = Fresh();
  ASSERT_TRUE(ReadChartBytes(BuildChart(s), m));
  EXPECT_EQ(m.Grid.Get(2, 2), Quarters(2, 2, 2, 2));
}

TEST_F(GridBlocks, AnEmptyRowRecordBlockGivesAnEmptyGrid) {
  ChartFields s;
  s.Colors = {{}};
  PatternModel m = Fresh();
  ASSERT_TRUE(ReadChartBytes(BuildChart(s), m));
  EXPECT_TRUE(m.Grid.Get(1, 1).IsEmpty() && m.Grid.Get(2, 2).IsEmpty());
  // A colour that is listed but not stitched gets no usage flag.
  EXPECT_EQ(m.Palette[1].UsageFlags, 0);
}

TEST_F(GridBlocks, LayersApplyInFileOrder) {
  ChartFields s;
  s.Width = 3;
  s.Height = 1;
  s.Colors = {{}, {}, {}};
  // A place record before any second colour empties its quarter; a full
  // record after a place record covers it.
  s.Grid = RowRecord(0, 1, {1, 1, 1}) + RowRecord(0, 3, {1, 2, 0}) + RowRecord(0, 2, {0, 0, 3}) +
           RowRecord(0, 3, {0, 0, 1}) + RowRecord(0, 1, {0, 0, 2}) + RowRecord(0, 7, {3, 3, 3});
  PatternModel m = Fresh();
  ASSERT_TRUE(ReadChartBytes(BuildChart(s), m));
  EXPECT_EQ(m.Grid.Get(1, 1), Quarters(1, 0, 1, 1));
  EXPECT_EQ(m.Grid.Get(2, 1), Quarters(1, 1, 1, 0));
  EXPECT_EQ(m.Grid.Get(3, 1), Quarters(2, 2, 2, 2));
  EXPECT_EQ(m.Palette[3].UsageFlags, kUsedByCells);  // the second colour, though covered
}

TEST_F(GridBlocks, TheUnusedRowPlacesNothingButCountsItsColours) {
  ChartFields s;
  s.Colors = {{}, {}};
  // Row -1 is accepted and passed over, but colour 2 in it still counts as used. Row -2 below
  // makes the read fail.
  s.Grid = RowRecord(-1, 1, {2, 0}) + RowRecord(0, 1, {1, 1});
  PatternModel m = Fresh();
  ASSERT_TRUE(ReadChartBytes(BuildChart(s), m));
  EXPECT_EQ(m.Palette[2].UsageFlags, kUsedByCells);
  EXPECT_EQ(m.Grid.Get(1, 1), Quarters(1, 1, 1, 1));
  s.Grid = RowRecord(-2, 1, {1, 1});
  m = Fresh();
  EXPECT_FALSE(ReadChartBytes(BuildChart(s), m));
}

TEST_F(GridBlocks, TheWriterSkipsRowsWithoutLayersAndWritesTheSpareByte) {
  PatternModel m = OneCellPerColumn({Quarters(0, 5, 5, 5)});
  ModelBuilder two;
  // The first row is empty, so the block starts with row index 1; a full stitch needs the first
  // layer alone.
  two.Chart(1, 2).AddColor(5, "DMC", "5", 0).Cell(1, 2, Quarters(5, 5, 5, 5));
  std::string block;
  AppendUrsaRowRecords(two.Model(), kIgnorePetites, block);
  EXPECT_EQ(block, RowRecord(1, 1, {5}));
  block.clear();
  AppendUrsaRowRecords(m, kIgnorePetites, block);
  EXPECT_EQ(block, RowRecord(0, 1, {0}) + RowRecord(0, 2, {5}) + RowRecord(0, 3, {2}));
}

TEST_F(GridBlocks, FixedColumnsArePaddedToAThousandRows) {
  const PatternModel m = OneCellPerColumn({Quarters(5, 5, 5, 5), Quarters(5, 5, 5, 7)});
  std::string block;
  AppendUrsaFixedColumns(m, kIgnorePetites, block);
  // A full cell is written as its colour twice with type 0; the cell with 7 in the bottom right
  // becomes A 5, B 7, type 2.
  EXPECT_EQ(block, FixedColumns({{{5, 5, 0}}, {{5, 7, 2}}}));
  ModelBuilder tall;
  tall.Chart(1, 1001);
  block.clear();
  // One row more than the fixed column can hold must throw instead of being cut off.
  EXPECT_THROW(AppendUrsaFixedColumns(tall.Model(), kIgnorePetites, block), FieldError);
}

}  // namespace
