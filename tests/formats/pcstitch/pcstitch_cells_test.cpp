// The cell decoders of both tables and the entry of cells into the grid.
#include "formats/pcstitch/pcstitch_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using Quarters = std::array<std::uint8_t, 4>;

// The code goes in the high byte and the palette index in the low byte: Word(13, 5) is 0x0D05. The
// cast to a byte first turns a negative code into its low eight bits, so -1 becomes 255 and -2
// becomes 254. The index must lie in 0..255, or its upper bits would mix into the code.
std::uint16_t Word(int code, int index) {
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(code) << 8) | index);
}

// Codes 2 to 5 leave out one quarter, 6 and 7 fill two, 9 to 12 fill one, and 13 to 16 fill the
// same single quarter as 9 to 12 but add a petite bit of 1, 2, 4 or 8. Code 8 is absent here
// because it is unlisted; the test of empty codes covers it.
TEST(PCStitchCells, TableA) {
  const struct {
    int code;
    Quarters quarters;
    std::uint8_t petite;
  } cases[] = {
      {1, {5, 5, 5, 5}, 0},  {2, {5, 5, 5, 0}, 0},  {3, {5, 5, 0, 5}, 0},  {4, {5, 0, 5, 5}, 0},
      {5, {0, 5, 5, 5}, 0},  {6, {5, 0, 0, 5}, 0},  {7, {0, 5, 5, 0}, 0},  {9, {5, 0, 0, 0}, 0},
      {10, {0, 5, 0, 0}, 0}, {11, {0, 0, 5, 0}, 0}, {12, {0, 0, 0, 5}, 0}, {13, {5, 0, 0, 0}, 1},
      {14, {0, 5, 0, 0}, 2}, {15, {0, 0, 5, 0}, 4}, {16, {0, 0, 0, 5}, 8},
  };
  for (const auto& c : cases) {
    PatternModel pattern;
    PCStitchCell cell;
    // Starts from quarters that are not zero, so a decoder that merely skipped the empty quarters
    // would leave a 9 behind and fail.
    cell.Quarters = {9, 9, 9, 9};
    DecodePCStitchCell(pattern, Word(c.code, 5), cell);
    EXPECT_EQ(cell.Quarters, c.quarters) << c.code;
    EXPECT_EQ(cell.FormFlags, c.petite) << c.code;
    EXPECT_EQ(pattern.Palette[5].UsageFlags, kUsedByCells) << c.code;
  }
}

// The cell is passed in again on each call. Quarters are replaced by every decode, while petite
// bits are added: code 13 sets 1, code 16 adds 8, which gives 9. A plain full cell (code 1) then
// leaves the 9 as it is.
TEST(PCStitchCells, PetiteMarksAddUpUntilTheCallerClearsThem) {
  PatternModel pattern;
  PCStitchCell cell;
  DecodePCStitchCell(pattern, Word(13, 5), cell);
  DecodePCStitchCell(pattern, Word(16, 6), cell);
  EXPECT_EQ(cell.FormFlags, 9);
  EXPECT_EQ(cell.Quarters, (Quarters{0, 0, 0, 6}));
  DecodePCStitchCell(pattern, Word(1, 6), cell);
  EXPECT_EQ(cell.FormFlags, 9);
}

TEST(PCStitchCells, EmptyAndUnlistedCodesOfTableAGiveAnEmptyCell) {
  for (int code : {-1, 0, 8, 17, 100, -2}) {
    PatternModel pattern;
    PCStitchCell cell;
    // Fills the quarters and sets a petite mark first, so that an empty result proves the third
    // decode cleared the cell rather than left it alone.
    DecodePCStitchCell(pattern, Word(1, 4), cell);
    DecodePCStitchCell(pattern, Word(13, 4), cell);
    DecodePCStitchCell(pattern, Word(code, 7), cell);
    EXPECT_TRUE(cell.IsEmpty()) << code;
  }
}

TEST(PCStitchCells, IndexZeroMarksNothingAndIndex255MarksTheFabric) {
  PatternModel pattern;
  PCStitchCell cell;
  DecodePCStitchCell(pattern, Word(1, 0), cell);
  for (const PaletteEntry& e : pattern.Palette) EXPECT_EQ(e.UsageFlags, 0);
  // Index 255 is kept as 255 in the quarters, yet the use is recorded at palette entry 0, not at
  // entry 255.
  DecodePCStitchCell(pattern, Word(1, 255), cell);
  EXPECT_EQ(pattern.Palette[0].UsageFlags, kUsedByCells);
  EXPECT_EQ(pattern.Palette[255].UsageFlags, 0);
  EXPECT_EQ(cell.Quarters, (Quarters{255, 255, 255, 255}));
}

// Table B starts with the full cell at code 0 and has no petite codes. Up to code 6 a code means
// what the next higher one means in table A; from 7 on the distance is two, as table A's unlisted
// 8 is not there: code 7 here fills the same quarter as code 9 there.
TEST(PCStitchCells, TableB) {
  const Quarters expected[] = {{3, 3, 3, 3}, {3, 3, 3, 0}, {3, 3, 0, 3}, {3, 0, 3, 3}, {0, 3, 3, 3}, {3, 0, 0, 3},
                               {0, 3, 3, 0}, {3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 3}};
  for (int code = 0; code <= 10; ++code) {
    PatternModel pattern;
    PCStitchCell cell;
    // A mark set beforehand shows that this decoder neither clears nor adds petite bits, unlike
    // the one for table A.
    cell.FormFlags = 4;
    DecodePCStitch4Cell(pattern, Word(code, 3), cell);
    EXPECT_EQ(cell.Quarters, expected[code]) << code;
    EXPECT_EQ(cell.FormFlags, 4) << code;  // not touched
    EXPECT_EQ(pattern.Palette[3].UsageFlags, kUsedByCells);
  }
  for (int code : {11, 12, 127, -1}) {
    PatternModel pattern;
    PCStitchCell cell;
    // Code 0 fills all four quarters first, so the zeros expected below must come from the
    // unlisted code.
    DecodePCStitch4Cell(pattern, Word(0, 3), cell);
    DecodePCStitch4Cell(pattern, Word(code, 3), cell);
    EXPECT_EQ(cell.Quarters, (Quarters{0, 0, 0, 0})) << code;
  }
  PatternModel pattern;
  PCStitchCell cell;
  DecodePCStitch4Cell(pattern, Word(0, 0), cell);
  EXPECT_EQ(pattern.Palette[0].UsageFlags, kUsedByCells);  // index 0 is marked too
}

TEST(PCStitchCells, PutAddsNonZeroPartsInsideTheGrid) {
  StitchGrid grid;
  ASSERT_TRUE(grid.Allocate(2, 2));
  PCStitchCell tl;
  tl.Quarters = {5, 0, 0, 0};
  tl.FormFlags = 1;
  PutPCStitchCell(grid, 1, 1, tl);
  PCStitchCell br;
  br.Quarters = {7, 0, 0, 7};
  // The second cell overwrites the first quarter (5 becomes 7) and fills the last, while its zero
  // quarters and zero flags change nothing, so the petite bit 1 of the first put stays.
  PutPCStitchCell(grid, 1, 1, br);
  EXPECT_EQ(grid.Get(1, 1), (StitchCell{7, 0, 0, 7, 1}));
  // Grid coordinates start at 1, so in a 2 x 2 grid 0 and 3 are just outside on either side. Each
  // of these puts has to be dropped without touching memory beyond the cells.
  for (auto [x, y] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}, {-5, -5}}) PutPCStitchCell(grid, x, y, br);
  EXPECT_TRUE(grid.Get(2, 2).IsEmpty());
}

TEST(PCStitchCells, LayersCoveredThenPutOnceLeaveTheCellAsPutOneByOne) {
  // Decoder states of four layers: petite marks adding up, an unlisted or
  // empty code clearing them, index 0 keeping them.
  const std::array<std::uint16_t, 4> layers[] = {
      {Word(13, 5), Word(-1, 0), Word(16, 6), Word(-1, 0)}, {Word(13, 5), Word(16, 6), Word(9, 0), Word(1, 0)},
      {Word(9, 3), Word(12, 1), Word(-1, 0), Word(-1, 0)},  {Word(14, 2), Word(8, 4), Word(1, 7), Word(15, 0)},
      {Word(6, 4), Word(15, 3), Word(0, 9), Word(7, 2)},
  };
  for (const auto& words : layers) {
    PatternModel pattern;
    ASSERT_TRUE(pattern.Grid.Allocate(1, 1));
    StitchGrid one_by_one;
    ASSERT_TRUE(one_by_one.Allocate(1, 1));
    // Both grids start with the same filled cell, so a part that no layer sets must still show
    // through. In the first set of layers the quarters 1, 2, 3, 4 become 5, 2, 3, 6 by either way.
    for (StitchGrid* grid : {&pattern.Grid, &one_by_one}) grid->At(1, 1) = StitchCell{1, 2, 3, 4, 2};
    // The state lives across the layers because petite marks build up in it. What each state would
    // have put is gathered in covered, so that one put at the end can stand for four.
    PCStitchCell state;
    PCStitchCell covered;
    for (std::uint16_t word : words) {
      DecodePCStitchCell(pattern, word, state);
      PutPCStitchCell(one_by_one, 1, 1, state);
      covered.Cover(state);
    }
    PutPCStitchCell(pattern.Grid, 1, 1, covered);
    EXPECT_EQ(pattern.Grid.Get(1, 1), one_by_one.Get(1, 1)) << words[0] << ' ' << words[2];
  }
}

// The cells of a grid as text: "." empty, else the top-left quarter.
std::string Picture(const StitchGrid& grid) {
  std::string text;
  for (int y = 1; y <= grid.Height(); ++y) {
    // A cell whose first quarter is empty but which has another part prints as 0, not as a dot.
    // Indexes above 9 give characters other than digits; such pictures are good for comparing with
    // each other, not for reading.
    for (int x = 1; x <= grid.Width(); ++x)
      text += grid.Get(x, y).IsEmpty() ? '.' : static_cast<char>('0' + grid.Get(x, y).TopLeft);
    text += '\n';
  }
  return text;
}

// Gives the quarters that code 1 of table A gives. An index of 0 would make an empty cell, so
// callers use 1 and up.
PCStitchCell Full(int index) {
  PCStitchCell cell;
  cell.Quarters.fill(static_cast<std::uint8_t>(index));
  return cell;
}

TEST(PCStitchCells, ColumnWriterFillsDownTheBlocksColumnsClippedToTheGrid) {
  StitchGrid grid;
  ASSERT_TRUE(grid.Allocate(4, 3));
  // A block of 3 x 2 cells from (2, 2): after an empty cell, four cells are
  // (2, 3), (3, 2), (3, 3) and (4, 2), then (4, 3).
  PCStitchColumnWriter writer(grid, 1, 1, 3, 2);
  writer.Put(1, PCStitchCell{});
  writer.Put(4, Full(1));
  writer.Put(1, Full(2));
  writer.Finish();
  EXPECT_EQ(Picture(grid), "....\n..11\n.112\n");
  // Starting above and left of the grid, taller than it.
  StitchGrid second;
  ASSERT_TRUE(second.Allocate(2, 3));
  // The offsets count from 0 and may be negative: this block covers grid columns -1 to 1 and rows
  // -2 to 7. The runs of 11, 3 and 16 use up its 30 cells. Of the three cells of 4, one falls
  // above the grid and two show in the first column.
  PCStitchColumnWriter above(second, -1, -2, 3, 10);
  above.Put(11, Full(3));  // column 0 and row 0 of column 1: outside
  above.Put(3, Full(4));   // rows 1..3 of column 1: grid rows 0..2
  above.Put(16, Full(5));  // the rest of column 1, then column 2
  above.Finish();
  EXPECT_EQ(Picture(second), "45\n45\n55\n");
}

TEST(PCStitchCells, ColumnWriterMergesIntoCellsThere) {
  StitchGrid grid;
  ASSERT_TRUE(grid.Allocate(20, 3));
  PCStitchCell petite;
  petite.Quarters = {0, 0, 0, 9};
  petite.FormFlags = 8;
  grid.At(20, 3) = StitchCell{7, 0, 0, 0, 0};  // kept where the block adds nothing
  grid.At(1, 1) = StitchCell{7, 7, 7, 7, 4};
  PCStitchColumnWriter writer(grid, 0, 0, 20, 3);
  writer.Put(2, PCStitchCell{});
  // The block has 20 x 3 = 60 cells, counted down the columns from 0. This run takes cells 2 to
  // 56, from (1, 3) to (19, 3), so the petite cell lands on number 57, which is (20, 1), and the
  // last two empty cells on (20, 2) and (20, 3).
  writer.Put(55, Full(1));
  writer.Put(1, petite);
  writer.Put(2, PCStitchCell{});
  writer.Finish();
  EXPECT_EQ(grid.Get(1, 1), (StitchCell{7, 7, 7, 7, 4}));
  EXPECT_EQ(grid.Get(1, 3), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(grid.Get(19, 3), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(grid.Get(20, 1), (StitchCell{0, 0, 0, 9, 8}));
  EXPECT_EQ(grid.Get(20, 3), (StitchCell{7, 0, 0, 0, 0}));
  EXPECT_EQ(Picture(grid), "71111111111111111110\n.111111111111111111.\n11111111111111111117\n");
}

TEST(PCStitchCells, AnEmptyGridIsFilledAsCellByCell) {
  // Strips of 16 columns and a remainder; runs across columns and strips.
  PCStitchCell petite;
  petite.Quarters = {0, 0, 0, 9};
  petite.FormFlags = 8;
  // The counts add up to 100, the 20 x 5 cells of the grid. The petite cell is number 57 from 0:
  // 57 / 5 is 11 with 2 left over, hence column 12, row 3. The run of no cells must place nothing,
  // and the last run crosses from column 16 to 17.
  const std::pair<int, PCStitchCell> runs[] = {{2, PCStitchCell{}}, {55, Full(1)}, {1, petite}, {1, Full(2)},
                                               {0, Full(3)}, {2, PCStitchCell{}}, {39, Full(4)}};
  StitchGrid gathered;
  StitchGrid placed;
  ASSERT_TRUE(gathered.Allocate(20, 5));
  ASSERT_TRUE(placed.Allocate(20, 5));
  PCStitchColumnWriter gather = PCStitchColumnWriter::ForEmptyGrid(gathered);
  PCStitchColumnWriter place(placed, 0, 0, 20, 5);
  for (const auto& [count, cell] : runs) {
    gather.Put(count, cell);
    place.Put(count, cell);
  }
  // Both writers are finished before the grids are compared.
  gather.Finish();
  place.Finish();
  EXPECT_EQ(Picture(gathered), Picture(placed));
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 20; ++x) EXPECT_EQ(gathered.Get(x, y), placed.Get(x, y)) << x << ',' << y;
  EXPECT_EQ(gathered.Get(12, 3), (StitchCell{0, 0, 0, 9, 8}));
}

TEST(PCStitchCells, ShortRunsOfEveryLengthFillAnEmptyGridAsCellByCell) {
  // Short runs, empty ones among them, across columns, strips and the last
  // cell, in grids narrower, as wide as and wider than a strip.
  for (const auto [width, height] : {std::array<int, 2>{1, 1}, {1, 9}, {7, 1}, {16, 3}, {17, 4}, {35, 6}}) {
    StitchGrid gathered;
    StitchGrid placed;
    ASSERT_TRUE(gathered.Allocate(width, height));
    ASSERT_TRUE(placed.Allocate(width, height));
    PCStitchColumnWriter gather = PCStitchColumnWriter::ForEmptyGrid(gathered);
    PCStitchColumnWriter place(placed, 0, 0, width, height);
    std::uint32_t seed = 7;
    for (int left = width * height, k = 0; left > 0; ++k) {
      // A fixed start value gives the same runs each time, and the unsigned arithmetic may wrap.
      // The first step leaves 52332 in the upper 16 bits, a multiple of 7, so the first run has no
      // cells.
      seed = seed * 1103515245u + 12345u;
      // Runs are 0 to 6 cells long and cut to what is left, so together they fill the grid
      // exactly. A run of 0 leaves the rest unchanged and the loop goes on with the next step.
      const int count = std::min(left, static_cast<int>(seed >> 16) % 7);
      // Every third run is empty; the others use indexes 1 to 200, so a full cell cannot turn into
      // an empty one by having index 0.
      const PCStitchCell cell = k % 3 == 0 ? PCStitchCell{} : Full(1 + k % 200);
      gather.Put(count, cell);
      place.Put(count, cell);
      left -= count;
    }
    // Runs of no cells may follow the last cell (a damaged file's do).
    gather.Put(0, Full(3));
    place.Put(0, Full(3));
    gather.Finish();
    place.Finish();
    EXPECT_EQ(Picture(gathered), Picture(placed)) << width << " x " << height;
    for (int y = 1; y <= height; ++y)
      for (int x = 1; x <= width; ++x) ASSERT_EQ(gathered.Get(x, y), placed.Get(x, y)) << x << ',' << y;
  }
}

TEST(PCStitchCells, ColumnWriterSkipsCellsOutsideTheGridQuickly) {
  StitchGrid grid;
  ASSERT_TRUE(grid.Allocate(4, 3));
  const std::int64_t huge = 2000000000;
  // The first four blocks lie left of, above, below and right of the grid; the last covers its
  // first column and goes on far below it. Stepping through billions of cells one by one would
  // make this test crawl, though no time is measured.
  for (auto [x0, y0, w, h] : {std::array<std::int64_t, 4>{-huge, 0, huge, 1}, {0, -30000, huge, 1},
                              {0, 3, huge, 1000000}, {4, 0, huge, 1}, {0, 0, 1, huge}}) {
    PCStitchColumnWriter writer(grid, x0, y0, w, h);
    writer.Put(huge, Full(1));
    // For the blocks of exactly 2,000,000,000 cells this second run starts after the last cell and
    // must place nothing. The two runs together exceed 32 bits signed, hence the 64-bit counts.
    writer.Put(huge, Full(1));
    writer.Finish();
  }
  EXPECT_EQ(Picture(grid), "1...\n1...\n1...\n");
  // A long run over a block taller than the grid touches only the grid.
  PCStitchColumnWriter writer(grid, -1, -1, huge, 100000);
  // At 100,000 rows a column the run fills 20,000 columns of the block. The grid takes up block
  // columns 1 to 4 and rows 1 to 3, so all its cells are overwritten, those holding 1 included.
  writer.Put(huge, Full(2));
  writer.Finish();
  EXPECT_EQ(Picture(grid), "2222\n2222\n2222\n");
}

}  // namespace
