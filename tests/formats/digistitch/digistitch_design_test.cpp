// The DigiStitch grid, back stitches and knots, and the cut of a design to
// the box of its stitches.
#include <gtest/gtest.h>

#include "digistitch_file_builder.h"
#include "digistitch_test_support.h"
#include "formats/digistitch/digistitch_cell_kinds.h"

namespace {

using DigiStitchDesign = DigiStitchTest;

// Cells in the four corners keep the stored grid whole.
ptn::File Framed(int width, int height) {
  ptn::File file;
  file.Width = width;
  file.Height = height;
  file.At(1, 1) = {1, {0, 0, 0, 0}};
  file.At(width, 1) = {1, {0, 0, 0, 0}};
  file.At(1, height) = {1, {0, 0, 0, 0}};
  file.At(width, height) = {1, {0, 0, 0, 0}};
  return file;
}

// A slot holds a 0-based colour and the cell gets slot + 1, so slot 4 becomes entry 5. Kinds 16,
// 64, 32 and 128 each fill one quarter from its own slot, and their sums combine them: 112 = 16 +
// 64 + 32 gives {5, 7, 8, 0}. Kinds 2 and 4 fill a diagonal pair from one slot. Sums with 2 or 4
// need their own rows: 20 fills three quarters from the first slot alone. Kinds 8, 0 and 255 leave
// the cell empty.
TEST_F(DigiStitchDesign, EveryKindFillsItsQuarters) {
  struct Case {
    std::uint8_t kind;
    StitchCell quarters;
  };
  // Slots (4, 6, 7, 9) are palette indices 5, 7, 8 and 10.
  const Case cases[] = {
      {1, {5, 5, 5, 5, 0}},     {2, {5, 0, 0, 5, 0}},    {4, {0, 7, 7, 0, 0}},    {16, {5, 0, 0, 0, 0}},
      {64, {0, 7, 0, 0, 0}},    {32, {0, 0, 8, 0, 0}},   {128, {0, 0, 0, 10, 0}}, {20, {5, 5, 5, 0, 0}},
      {66, {5, 5, 0, 5, 0}},    {34, {5, 0, 5, 5, 0}},   {132, {0, 7, 7, 7, 0}},  {96, {0, 7, 8, 0, 0}},
      {112, {5, 7, 8, 0, 0}},   {144, {5, 0, 0, 10, 0}}, {176, {5, 0, 8, 10, 0}}, {208, {5, 7, 0, 10, 0}},
      {240, {5, 7, 8, 10, 0}},  {98, {5, 7, 8, 5, 0}},   {148, {5, 7, 7, 10, 0}}, {8, {0, 0, 0, 0, 0}},
      {0, {0, 0, 0, 0, 0}},     {255, {0, 0, 0, 0, 0}},
  };
  // The 22 cases stand in columns 2 to 23 of the middle row. The frame around them prevents a cut,
  // so Cell can be asked for the same column numbers.
  ptn::File file = Framed(std::size(cases) + 2, 3);
  for (std::size_t i = 0; i < std::size(cases); ++i) file.At(static_cast<int>(i) + 2, 2) = {cases[i].kind, {4, 6, 7, 9}};
  ASSERT_TRUE(Read(ptn::Build(file)));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Cell(static_cast<int>(i) + 2, 2), cases[i].quarters) << "kind " << int{cases[i].kind};
  EXPECT_EQ(pattern_.Palette[10].UsageFlags, kUsedByCells);
  EXPECT_EQ(pattern_.Palette[6].UsageFlags, 0);  // no kind reads from a slot holding 5 here
  // The table is indexed by the kind byte itself; a byte with no listed kind has Kind 0.
  EXPECT_EQ(kDigiStitchKindByByte[98].Kind, 98);
  EXPECT_EQ(kDigiStitchKindByByte[99].Kind, 0);
}

// The box grows for kind 8 although it draws nothing. Were its slots read, 255 would make the
// whole read fail.
TEST_F(DigiStitchDesign, AnUnlistedKindStillWidensTheBox) {
  ptn::File file;
  file.Width = 10;
  file.Height = 10;
  file.At(1, 1) = {1, {0, 0, 0, 0}};
  file.At(10, 10) = {8, {255, 255, 255, 255}};  // its slots are never read
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 10);
  EXPECT_TRUE(Cell(10, 10).IsEmpty());
}

// Corners are doubled into half cells, and the stitch is compared as both x values, then both y
// values. A knot starts from its doubled column and row, (8, 6) here, and its position adds
// position % 3 across and position / 3 down. Position 9 falls back to the offset of 0.
TEST_F(DigiStitchDesign, BackStitchCornersAndKnotPositionsInHalfCells) {
  ptn::File file = Framed(10, 10);
  file.BackStitches = {{2, 1, 2, 3, 4}};  // colour 3, from corner (2, 1) to (4, 3)
  for (std::int16_t p = 0; p <= 9; ++p) file.Knots.push_back({3, 4, p, 0});
  ASSERT_TRUE(Read(ptn::Build(file)));
  ASSERT_EQ(pattern_.BackStitchCount(), 1);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{4, 8, 2, 6, 3, 0}));
  EXPECT_EQ(pattern_.Palette[3].UsageFlags, kUsedByBackStitches);
  ASSERT_EQ(pattern_.KnotCount(), 10);
  const int dx[] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
  const int dy[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 0};
  for (int p = 0; p <= 9; ++p) {
    EXPECT_EQ(pattern_.FrenchKnots[p + 1].X, 8 + dx[p]) << p;
    EXPECT_EQ(pattern_.FrenchKnots[p + 1].Y, 6 + dy[p]) << p;
  }
  // Row 3, column 4, position 5.
  EXPECT_EQ(pattern_.FrenchKnots[6], (PointStitch{10, 7, 1, 0}));
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, kUsedByCells | kUsedByKnots);
}

// The cells span columns 5 to 14 and rows 3 to 10, so the box is 10 x 8 and cell (x, y) moves to
// (x - 4, y - 2): (9, 6) becomes (5, 4). The back stitch and the knot lie inside the box and only
// move with it.
TEST_F(DigiStitchDesign, ADesignIsCutToTheBoxOfItsStitches) {
  ptn::File file;
  file.Width = 30;
  file.Height = 20;
  file.At(5, 3) = {1, {0, 0, 0, 0}};
  file.At(14, 10) = {2, {1, 0, 0, 0}};
  file.At(9, 6) = {240, {0, 1, 2, 3}};
  file.BackStitches = {{0, 4, 6, 8, 12}};  // corners (6, 4) to (12, 8)
  file.Knots = {{7, 10, 4, 2}};            // (21, 15) in half cells
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 8);
  EXPECT_EQ(pattern_.Grid.Width(), 10);
  EXPECT_EQ(pattern_.Grid.Height(), 8);
  EXPECT_EQ(Cell(1, 1), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(Cell(10, 8), (StitchCell{2, 0, 0, 2, 0}));
  EXPECT_EQ(Cell(5, 4), (StitchCell{1, 2, 3, 4, 0}));
  EXPECT_TRUE(Cell(2, 1).IsEmpty());
  // Shifted 8 half cells left and 4 up.
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{4, 16, 4, 12, 1, 0}));
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{13, 11, 3, 0}));
}

// Left, top and right borders are reached, yet one free side is enough for a cut: 9 rows become 4
// and no cell moves.
TEST_F(DigiStitchDesign, ADesignAboveTheBottomBorderIsCutToItsRows) {
  ptn::File file;
  file.Width = 12;
  file.Height = 9;
  file.At(1, 1) = {1, {0, 0, 0, 0}};
  file.At(12, 4) = {1, {1, 0, 0, 0}};
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.PatternWidth, 12);
  EXPECT_EQ(pattern_.PatternHeight, 4);
  EXPECT_EQ(Cell(1, 1).TopLeft, 1);
  EXPECT_EQ(Cell(12, 4).TopLeft, 2);
}

// Corner 0 halves to column 0, one left of the first cell, so the box runs from column 0 to 5.
// Everything moves one cell right, which is two half cells: the stitch goes from x = 0 to 2 and
// the knot from (2, 2) to (4, 2).
TEST_F(DigiStitchDesign, ABackStitchOnTheLeftBorderMovesTheDesignRight) {
  ptn::File file;
  file.Width = 12;
  file.Height = 6;
  file.At(1, 1) = {1, {0, 0, 0, 0}};
  file.At(5, 6) = {1, {1, 0, 0, 0}};
  file.BackStitches = {{0, 2, 0, 4, 0}};  // along the left border, corner 0
  file.Knots = {{1, 1, 0, 0}};
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.PatternWidth, 6);  // corners 0 to 5
  EXPECT_EQ(pattern_.PatternHeight, 6);
  EXPECT_TRUE(Cell(1, 1).IsEmpty());
  EXPECT_EQ(Cell(2, 1).TopLeft, 1);
  EXPECT_EQ(Cell(6, 6).TopLeft, 2);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{2, 2, 4, 8, 1, 0}));
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{4, 2, 1, 0}));
}

TEST_F(DigiStitchDesign, CellsOfTheBoxPastTheStoredGridAreEmpty) {
  // A knot on the right border of the last column widens the box one column
  // past the stored grid; the design ends above the bottom, so it is cut.
  ptn::File file;
  file.Width = 8;
  file.Height = 6;
  file.At(1, 1) = {1, {0, 0, 0, 0}};
  file.At(8, 2) = {1, {1, 0, 0, 0}};
  file.Knots = {{1, 8, 2, 0}};  // X = 18: cell 9 when halved
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.PatternWidth, 9);
  EXPECT_EQ(pattern_.PatternHeight, 2);
  EXPECT_EQ(Cell(8, 2).TopLeft, 2);
  EXPECT_TRUE(Cell(9, 1).IsEmpty());
  EXPECT_TRUE(Cell(9, 2).IsEmpty());
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{18, 2, 1, 0}));
}

// This back stitch also starts at corner 0, but here the cells reach all four borders, so there is
// no cut and no shift: the ends stay at (0, 0) and (14, 10).
TEST_F(DigiStitchDesign, ADesignReachingEveryBorderKeepsItsStoredSize) {
  ptn::File file = Framed(7, 5);
  file.BackStitches = {{0, 0, 0, 5, 7}};  // corner to corner
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.PatternWidth, 7);
  EXPECT_EQ(pattern_.PatternHeight, 5);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{0, 14, 0, 10, 1, 0}));
}

}  // namespace
