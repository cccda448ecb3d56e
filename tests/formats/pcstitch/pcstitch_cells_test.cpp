// The cell decoders of both tables and the entry of cells into the grid.
#include "formats/pcstitch/pcstitch_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Quarters = std::array<std::uint8_t, 4>;

std::uint16_t Word(int code, int index) {
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(code) << 8) | index);
}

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
    cell.Quarters = {9, 9, 9, 9};
    DecodePCStitchCell(pattern, Word(c.code, 5), cell);
    EXPECT_EQ(cell.Quarters, c.quarters) << c.code;
    EXPECT_EQ(cell.FormFlags, c.petite) << c.code;
    EXPECT_EQ(pattern.Palette[5].UsageFlags, kUsedByCells) << c.code;
  }
}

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
  DecodePCStitchCell(pattern, Word(1, 255), cell);
  EXPECT_EQ(pattern.Palette[0].UsageFlags, kUsedByCells);
  EXPECT_EQ(pattern.Palette[255].UsageFlags, 0);
  EXPECT_EQ(cell.Quarters, (Quarters{255, 255, 255, 255}));
}

TEST(PCStitchCells, TableB) {
  const Quarters expected[] = {{3, 3, 3, 3}, {3, 3, 3, 0}, {3, 3, 0, 3}, {3, 0, 3, 3}, {0, 3, 3, 3}, {3, 0, 0, 3},
                               {0, 3, 3, 0}, {3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 3}};
  for (int code = 0; code <= 10; ++code) {
    PatternModel pattern;
    PCStitchCell cell;
    cell.FormFlags = 4;
    DecodePCStitch4Cell(pattern, Word(code, 3), cell);
    EXPECT_EQ(cell.Quarters, expected[code]) << code;
    EXPECT_EQ(cell.FormFlags, 4) << code;  // not touched
    EXPECT_EQ(pattern.Palette[3].UsageFlags, kUsedByCells);
  }
  for (int code : {11, 12, 127, -1}) {
    PatternModel pattern;
    PCStitchCell cell;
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
  PutPCStitchCell(grid, 1, 1, br);
  EXPECT_EQ(grid.Get(1, 1), (StitchCell{7, 0, 0, 7, 1}));
  for (auto [x, y] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}, {-5, -5}}) PutPCStitchCell(grid, x, y, br);
  EXPECT_TRUE(grid.Get(2, 2).IsEmpty());
}

TEST(PCStitchCells, ColumnRunsFillDownTheBlocksColumnsClippedToTheGrid) {
  StitchGrid grid;
  ASSERT_TRUE(grid.Allocate(4, 3));
  PCStitchCell cell;
  cell.Quarters = {1, 1, 1, 1};
  // A block of height 2 whose first cell is (2, 2): from its column 0, row
  // 1 on, four cells are (2, 3), (3, 2), (3, 3) and (4, 2).
  PutPCStitchColumnRun(grid, 1, 1, 2, 0, 1, 4, cell);
  for (int y = 1; y <= 3; ++y) {
    for (int x = 1; x <= 4; ++x) {
      const bool set = (x == 2 && y == 3) || (x == 3 && y >= 2) || (x == 4 && y == 2);
      EXPECT_EQ(!grid.Get(x, y).IsEmpty(), set) << x << ',' << y;
    }
  }
  // Within one column, starting above the grid: block rows 1..3 are grid
  // rows 0..2.
  StitchGrid column;
  ASSERT_TRUE(column.Allocate(2, 3));
  PutPCStitchColumnRun(column, 1, -2, 10, 0, 1, 3, cell);
  for (int y = 1; y <= 3; ++y) {
    EXPECT_EQ(column.Get(2, y).IsEmpty(), y == 3) << y;
    EXPECT_TRUE(column.Get(1, y).IsEmpty()) << y;
  }

  // Far outside the grid in every direction: nothing, and quickly.
  StitchGrid empty;
  ASSERT_TRUE(empty.Allocate(4, 3));
  PutPCStitchColumnRun(empty, -2000000000, 0, 1, 0, 0, 2000000000, cell);
  PutPCStitchColumnRun(empty, 0, -30000, 1, 0, 0, 2000000000, cell);
  PutPCStitchColumnRun(empty, 0, 3, 1000000, 0, 0, 2000000000, cell);
  PutPCStitchColumnRun(empty, 4, 0, 1, 0, 0, 2000000000, cell);
  PutPCStitchColumnRun(empty, 0, 0, 3, 5, 0, 2000000000, cell);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 4; ++x) EXPECT_TRUE(empty.Get(x, y).IsEmpty());
  // A long run over a block taller than the grid touches only the grid.
  PutPCStitchColumnRun(empty, -1, -1, 100000, 0, 0, 2000000000, cell);
  EXPECT_FALSE(empty.Get(4, 3).IsEmpty());
  EXPECT_FALSE(empty.Get(1, 1).IsEmpty());
}

}  // namespace
