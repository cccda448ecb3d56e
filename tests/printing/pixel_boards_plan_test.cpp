// The arithmetic of the board pages: the used-colour order, the cut into
// boards, picture sizes and places, rotation, markers and the summary's
// layout, without drawing a page.
#include <gtest/gtest.h>

#include <cmath>

#include "base/numbers.h"
#include "drawing/recording_surface.h"
#include "kit/model_builder.h"
#include "printing/pixel_boards_cells.h"
#include "printing/pixel_boards_colours.h"
#include "printing/pixel_boards_markers.h"
#include "printing/pixel_boards_plan.h"
#include "printing/pixel_boards_summary_layout.h"

namespace {

// A4 in twips, 1440 to the inch: 210 x 297 mm. Tests of a wide page pass the two the other way
// round.
constexpr float kA4Width = 11906;
constexpr float kA4Height = 16838;

// Inputs not set here keep their defaults, among them the target resolution, which the tests below
// count as 15 twips a pixel.
BoardPlanInputs OnPage(int width, int height, float page_width = kA4Width, float page_height = kA4Height) {
  BoardPlanInputs in;
  in.PatternWidth = width;
  in.PatternHeight = height;
  in.PageWidthTwips = page_width;
  in.PageHeightTwips = page_height;
  return in;
}

// Rounds expected positions to whole twips or pixels, with halves going to the even neighbour, so
// 2.5 gives 2 and 3.5 gives 4.
float Near(float v) { return static_cast<float>(RoundHalfEven(v)); }

TEST(PixelBoardColours, FlossNumbersSortAsTextWithoutCaseEqualOnesInPaletteOrder) {
  ModelBuilder b;
  b.Chart(4, 1)
      .AddColor(1, "P", "2", 0x10)
      .AddColor(2, "P", "b", 0x20)
      .AddColor(3, "P", "10", 0x30)
      .AddColor(4, "P", "A", 0x40)
      .AddColor(5, "P", "10", 0x50)  // the same number as entry 3
      .AddColor(6, "P", "1", 0x60);  // never used by a cell
  for (int x = 1; x <= 4; ++x) b.Full(x, 1, x);
  // Colour 5 replaces colour 4 on the last cell. Entry 4 therefore has no cell left and owes its
  // place in the list to the flag set by hand below.
  b.Full(4, 1, 5);
  PatternModel pattern = b.Build();
  pattern.Palette[4].UsageFlags |= kUsedByCells;  // marked though its cell was painted over
  const OneBasedList<UsedColourEntry> list = UsedColours(pattern);
  ASSERT_EQ(list.Count(), 5);
  // Text order puts "10" before "2". Entries 3 and 5 share a number and keep their palette order,
  // and entry 6 is left out because no cell uses it.
  const std::vector<std::pair<int, std::string>> expected{{3, "10"}, {5, "10"}, {1, "2"}, {4, "A"}, {2, "b"}};
  for (int k = 1; k <= list.Count(); ++k) {
    EXPECT_EQ(list[k].PaletteIndex, expected[static_cast<std::size_t>(k - 1)].first) << k;
    EXPECT_EQ(list[k].FlossNumber, expected[static_cast<std::size_t>(k - 1)].second) << k;
  }
}

TEST(PixelBoardColours, CellsAreCountedByTheirFirstByteInOnePass) {
  ModelBuilder b;
  b.Chart(3, 2).AddColor(1, "P", "1", 0).AddColor(2, "P", "2", 0);
  b.Full(1, 1, 1).Full(2, 1, 1).Full(3, 2, 2);
  // The first byte is 2, so this cell counts for colour 2 and its three 1s add nothing to colour
  // 1. Of the six cells two are then colour 1, two colour 2, and two, at (3,1) and (2,2), are
  // empty and counted at index 0.
  b.Cell(1, 2, StitchCell{2, 1, 1, 1, 0});  // only the top-left quarter counts
  const ColourCellCounts counts = CountCellsByColour(b.Build());
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[2], 2);
  EXPECT_EQ(counts[0], 2);
}

TEST(PixelBoardColours, UnitsOf140CellsRoundUp) {
  // A started unit counts as a whole one: 140 cells fill one unit exactly and the 141st opens the
  // second.
  const std::vector<std::pair<std::int64_t, std::int64_t>> cases{{0, 0}, {1, 1}, {140, 1}, {141, 2}, {280, 2}, {281, 3}};
  for (const auto& [cells, units] : cases) EXPECT_EQ(CellUnits(cells), units) << cells;
}

// Columns and Rows are the size of one board in cells, Across and Down the number of boards. Whole
// marks a pattern that forms a single board of its own size.
struct CutCase {
  int Width, Height;
  int Columns, Rows, Across, Down;
  bool Whole;
};

TEST(PixelBoardPlan, TheWidthAloneChoosesTheBoardsAndPartBoardsCount) {
  // A width that 50 divides takes 50 x 40 boards, else one that 40 divides takes 40 x 50; 200
  // divides by both and takes the first. 90 and 7 fit neither and stay whole. The height only sets
  // the number of rows: 80 x 51 needs a second row for its last line, and 50 x 30 still gets a
  // full 50 x 40 board.
  const std::vector<CutCase> cases{
      {100, 80, 50, 40, 2, 2, false},  {200, 80, 50, 40, 4, 2, false}, {120, 100, 40, 50, 3, 2, false},
      {90, 70, 90, 70, 1, 1, true},    {100, 90, 50, 40, 2, 3, false},  // rows 81-90 on a third row of boards
      {50, 30, 50, 40, 1, 1, false},   {80, 51, 40, 50, 2, 2, false},   {7, 3, 7, 3, 1, 1, true},
  };
  for (const CutCase& c : cases) {
    const BoardPlan plan = PlanBoards(OnPage(c.Width, c.Height));
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    EXPECT_EQ(plan.BoardColumns, c.Columns);
    EXPECT_EQ(plan.BoardRows, c.Rows);
    EXPECT_EQ(plan.BoardsAcross, c.Across);
    EXPECT_EQ(plan.BoardsDown, c.Down);
    EXPECT_EQ(plan.WholePattern, c.Whole);
  }
  // A pattern without width or height has no boards at all, instead of one empty board.
  EXPECT_EQ(PlanBoards(OnPage(0, 40)).BoardCount(), 0);
  EXPECT_EQ(PlanBoards(OnPage(50, 0)).BoardCount(), 0);
}

TEST(PixelBoardPlan, BoardsOnAnUprightA4PageTurnAndFourFit) {
  const BoardPlanInputs in = OnPage(100, 80);
  const BoardPlan plan = PlanBoards(in);
  EXPECT_TRUE(plan.Rotated);
  EXPECT_FLOAT_EQ(plan.BoardPictureWidth, 5760);
  EXPECT_FLOAT_EQ(plan.BoardPictureHeight, 7500);
  EXPECT_FLOAT_EQ(plan.CellSize, 144);
  // Two pictures take 11520 of the 11906 twips across and 15000 of the 16838 down, so a third fits
  // in neither direction.
  EXPECT_EQ(plan.BoardsPerRow, 2);
  EXPECT_EQ(plan.BoardsPerColumn, 2);
  EXPECT_EQ(plan.BoardsPerPage(), 4);
  const std::vector<std::array<int, 4>> places{{1, 1, 13, 61}, {2, 1, 397, 61}, {1, 2, 13, 561}, {2, 2, 397, 561}};
  for (const auto& [column, row, x, y] : places) {
    const PixelRect to = BoardPicturePlace(plan, in, column, row);
    EXPECT_EQ(to.Left, x);
    EXPECT_EQ(to.Top, y);
    EXPECT_EQ(to.Width, 384);
    EXPECT_EQ(to.Height, 500);
  }
  const PixelRect from = BoardPictureSource(plan, in);
  EXPECT_EQ(from.Width, 384);
  EXPECT_EQ(from.Height, 500);
}

TEST(PixelBoardPlan, ThePictureKeepsItsTwipsOnAFinerTarget) {
  BoardPlanInputs in = OnPage(100, 80);
  // 1440 / 600 = 2.4 twips a pixel. The picture keeps its size on paper and takes more pixels:
  // 5760 / 2.4 = 2400 and 7500 / 2.4 = 3125.
  in.TargetTwipsPerPixelX = in.TargetTwipsPerPixelY = 2.4f;  // 600 dpi
  const BoardPlan plan = PlanBoards(in);
  const PixelRect to = BoardPicturePlace(plan, in, 1, 1);
  EXPECT_EQ(to.Width, 2400);
  EXPECT_EQ(to.Height, 3125);
  // 386 is the width left beside two pictures, 11906 - 2 x 5760. Half of it is 193 twips, or 80.4
  // pixels, so 80.
  EXPECT_EQ(to.Left, Near(386 * 0.5f / 2.4f));
}

TEST(PixelBoardPlan, LongSideFollowsThePage) {
  // 50 x 40 boards on a wide page stay as they are; 40 x 50 boards turn.
  const BoardPlan wide = PlanBoards(OnPage(100, 80, kA4Height, kA4Width));
  EXPECT_FALSE(wide.Rotated);
  EXPECT_FLOAT_EQ(wide.BoardPictureWidth, 7200);
  // Unturned, the strip is added to the 40 rows: 40 x 144 + 300 = 6060. Two of these would need
  // 12120 twips on a page 11906 high, so just one row of pictures fits.
  EXPECT_FLOAT_EQ(wide.BoardPictureHeight, 6060);
  EXPECT_EQ(wide.BoardsPerRow, 2);
  EXPECT_EQ(wide.BoardsPerColumn, 1);
  EXPECT_TRUE(PlanBoards(OnPage(80, 100, kA4Height, kA4Width)).Rotated);
  const BoardPlan upright = PlanBoards(OnPage(80, 100));
  EXPECT_FALSE(upright.Rotated);
  EXPECT_FLOAT_EQ(upright.BoardPictureWidth, 5760);
}

TEST(PixelBoardPlan, TurnedCellsRunFromTheBottomLeft) {
  const BoardPlan plan = PlanBoards(OnPage(100, 80));
  ASSERT_TRUE(plan.Rotated);
  const float c = plan.CellSize;
  // When turned, a board's columns run up the picture and its rows run to the right: X = (row - 1)
  // x c and Y = (50 - column) x c. Cell (1,1) lands at Y = 49 x 144 = 7056, the lower left corner
  // of the cell area.
  const TwipsPoint first = BoardCellPlace(plan, 1, 1);
  EXPECT_FLOAT_EQ(first.X, 0);
  EXPECT_FLOAT_EQ(first.Y, Near(49 * c));
  const TwipsPoint top_left = BoardCellPlace(plan, 50, 1);
  EXPECT_FLOAT_EQ(top_left.X, 0);
  EXPECT_FLOAT_EQ(top_left.Y, 0);
  const TwipsPoint top_right = BoardCellPlace(plan, 50, 40);
  EXPECT_FLOAT_EQ(top_right.X, Near(39 * c));
  EXPECT_FLOAT_EQ(top_right.Y, 0);
  const BoardPlan straight = PlanBoards(OnPage(100, 80, kA4Height, kA4Width));
  // Unturned, column and row lead straight to X and Y, both counted from 1: (3,2) stands at 288,
  // 144.
  const TwipsPoint cell = BoardCellPlace(straight, 3, 2);
  EXPECT_FLOAT_EQ(cell.X, 2 * 144);
  EXPECT_FLOAT_EQ(cell.Y, 144);
}

TEST(PixelBoardPlan, OneBoardPatternHasRoomForOnePictureAtLeast) {
  // 90 x 70 is wider than A4 at a tenth of an inch a cell: smaller cells.
  const BoardPlan plan = PlanBoards(OnPage(90, 70));
  EXPECT_TRUE(plan.WholePattern);
  EXPECT_FALSE(plan.Rotated);
  EXPECT_LT(plan.CellSize, 144);
  EXPECT_LE(plan.BoardPictureWidth, kA4Width);
  EXPECT_NEAR(plan.BoardPictureWidth, kA4Width, 1);
  EXPECT_FLOAT_EQ(plan.BoardPictureHeight, 70 * plan.CellSize + 300);
  EXPECT_EQ(plan.BoardsPerRow, 1);
  EXPECT_EQ(plan.BoardsPerColumn, 1);
  // A small one keeps its cells, and as many as fit share the page.
  const BoardPlan small = PlanBoards(OnPage(30, 20));
  EXPECT_FLOAT_EQ(small.CellSize, 144);
  EXPECT_FLOAT_EQ(small.BoardPictureWidth, 30 * 144);
  EXPECT_FLOAT_EQ(small.BoardPictureHeight, 20 * 144 + 300);
  EXPECT_EQ(small.BoardsPerRow, 2);
  EXPECT_EQ(small.BoardsPerColumn, 5);
}

TEST(PixelBoardPlan, PicturesLargerThanThePageShrinkWithTheirAspect) {
  // A tall pattern on A4, full boards on a postcard, and a page with no room.
  const BoardPlan tall = PlanBoards(OnPage(30, 200));
  EXPECT_LE(tall.BoardPictureHeight, kA4Height + 0.5f);
  EXPECT_FLOAT_EQ(tall.BoardPictureWidth, 30 * tall.CellSize);
  const BoardPlan card = PlanBoards(OnPage(100, 80, 5000, 4000));
  EXPECT_FALSE(card.Rotated);
  EXPECT_LE(card.BoardPictureWidth, 5000);
  EXPECT_LE(card.BoardPictureHeight, 4000.5f);
  EXPECT_FLOAT_EQ(card.BoardPictureWidth, 50 * card.CellSize);
  EXPECT_EQ(card.BoardsPerPage(), 1);
  // Pages far too small, empty, huge or of negative width must still give a usable plan: a cell
  // size above 0 and at least one board a page. The picture is held to 32767 pixels a side and,
  // separately, to 2^27 pixels in all.
  for (const BoardPlanInputs& in : {OnPage(4000, 4000, 100, 100), OnPage(4000, 4000, 0, 0),
                                    OnPage(32767, 32767, 1e9f, 1e9f), OnPage(50, 40, -5, 10)}) {
    const BoardPlan plan = PlanBoards(in);
    const PixelRect from = BoardPictureSource(plan, in);
    EXPECT_GT(plan.CellSize, 0);
    EXPECT_GE(plan.BoardsPerPage(), 1);
    EXPECT_LE(from.Width, 32767);
    EXPECT_LE(from.Height, 32767);
    EXPECT_LE(static_cast<std::int64_t>(from.Width) * from.Height, std::int64_t{1} << 27);
  }
}

TEST(PixelBoardCells, PicturesTakeUpToFourColoursFoundOnTheBoard) {
  ModelBuilder b;
  b.Chart(50, 40);
  for (int i = 1; i <= 8; ++i) b.AddColor(i, "P", std::to_string(i), 0);
  // Colours 1, 2, 4, 5, 6, 7, 8 on the board; 3 only on a cell outside it.
  for (int i : {1, 2, 4, 5, 6, 7, 8}) b.Full(i, i, i);
  PatternModel pattern = b.Build();
  pattern.Palette[3].UsageFlags |= kUsedByCells;
  const OneBasedList<UsedColourEntry> list = UsedColours(pattern);
  BoardCells cells;
  cells.Scan(pattern, 0, 0, 50, 40);
  // The position in the colour list, counted from 1 and carried from call to call. Each call takes
  // up to four colours with cells on the board and moves it past the last one taken: colour 3 is
  // skipped, 5 is the fourth, so the next search starts at 6.
  int group_start = 1;
  const BoardPictureColours first = NextBoardPicture(cells, list, group_start);
  ASSERT_EQ(first.Count, 4);
  EXPECT_EQ(first.Entries, (std::array<int, 4>{1, 2, 4, 5}));
  EXPECT_EQ(group_start, 6);
  const BoardPictureColours second = NextBoardPicture(cells, list, group_start);
  ASSERT_EQ(second.Count, 3);
  // 9 lies behind the eight entries, so the next call finds nothing. A count of 0 is what ends the
  // pictures of a board.
  EXPECT_EQ(group_start, 9);
  EXPECT_EQ(NextBoardPicture(cells, list, group_start).Count, 0);
  // Cells are kept column by column, each column top down.
  cells.Scan(pattern, 0, 0, 50, 40);
  ASSERT_EQ(cells.CellsOf(2).size(), 1u);
  EXPECT_EQ(BoardCells::Column(cells.CellsOf(2)[0]), 2);
  EXPECT_EQ(BoardCells::Row(cells.CellsOf(2)[0]), 2);
  // A board reaching past the pattern finds only the pattern's cells.
  cells.Scan(pattern, 40, 30, 50, 40);
  EXPECT_EQ(cells.CellsOf(1).size(), 0u);
  EXPECT_TRUE(cells.CellsOf(0).empty());
  // An index beyond the palette gives an empty list, as 0 does, and no access out of range.
  EXPECT_TRUE(cells.CellsOf(300).empty());
}

TEST(PixelBoardMarkers, EachSlotHasItsShape) {
  RecordingSurface s;
  const float c = 144, px = 15;
  DrawCellMarker(s, 1, 0, 0, c);
  DrawCellMarker(s, 2, 0, 0, c);
  DrawCellMarker(s, 3, 0, 0, c);
  DrawCellMarker(s, 4, 0, 0, c);
  const auto& ops = s.Ops();
  // One operation each for slots 1 and 2, two lines for slot 3 and three for slot 4. The indexes
  // below follow from that: 0, 1, 2-3 and 4-6.
  ASSERT_EQ(ops.size(), 7u);
  EXPECT_EQ(ops[0].Op, SurfaceOp::kFilledBox);
  EXPECT_FLOAT_EQ(ops[0].X1, px);
  EXPECT_FLOAT_EQ(ops[0].X2, c - px);
  EXPECT_EQ(ops[1].Op, SurfaceOp::kCircle);
  EXPECT_FLOAT_EQ(ops[1].X1, 72);
  EXPECT_FLOAT_EQ(ops[1].Radius, 72 - px);
  EXPECT_EQ(ops[2].Op, SurfaceOp::kLine);
  EXPECT_FLOAT_EQ(ops[3].X1, c - px);
  EXPECT_FLOAT_EQ(ops[3].Y1, px);
  EXPECT_FLOAT_EQ(ops[4].Y1, c - px);  // the triangle's base
  EXPECT_FLOAT_EQ(ops[4].Y2, c - px);
  EXPECT_FLOAT_EQ(ops[5].X2, 72);      // its apex
  EXPECT_FLOAT_EQ(ops[5].Y2, px);
  for (const RecordedOp& op : ops) EXPECT_EQ(op.Colour, 0);

  RecordingSurface legend;
  // The icons come in the same order as the cell markers, but no cell size is passed, so their
  // offsets from (1000, 500) do not follow the board's scale: the square starts 30 to the right
  // and the circle's centre is 105 to the right.
  for (int slot = 1; slot <= 4; ++slot) DrawLegendIcon(legend, slot, 1000, 500);
  const auto& icons = legend.Ops();
  ASSERT_EQ(icons.size(), 7u);
  EXPECT_FLOAT_EQ(icons[0].X1, 1030);
  EXPECT_FLOAT_EQ(icons[0].Y2, 695);
  EXPECT_FLOAT_EQ(icons[1].X1, 1105);
  EXPECT_FLOAT_EQ(icons[1].Radius, 90);
  EXPECT_FLOAT_EQ(icons[3].X1, 1015);
  EXPECT_FLOAT_EQ(icons[3].Y1, 680);
  EXPECT_FLOAT_EQ(icons[5].X2, 1120);
  EXPECT_FLOAT_EQ(icons[5].Y2, 500);
}

TEST(PixelBoardSummaryLayout, ColumnsHoldOneRowMoreThanMeasured) {
  // R = Int((16838 - 288 - 192 - 288 - 1000) / 288) = 52 rows measured.
  EXPECT_EQ(SummaryRowsPerColumn(16838, 1000, 192), 53);
  // A table that starts below the page end still gets one row a column, and so does a line height
  // of 0 in the next check. With 0 rows the columns would never use up the entries.
  EXPECT_EQ(SummaryRowsPerColumn(1000, 5000, 192), 1);
  EXPECT_EQ(SummaryRowsPerColumn(16838, 0, 0), 1);
}

TEST(PixelBoardSummaryLayout, ColumnsStep2700AndBreakBeforeThePageEdge) {
  // Tells how far a column's contents reach to the right of its X0. A fifth column at 11650 would
  // already start behind the limit of 11906 - 288 = 11618, so it goes to the next page.
  const auto reach = [](const SummaryColumn&) { return 1500.0f; };
  // Room for four columns on A4: 850, 3550, 6250, 8950 (+1500 = 10450 < 11618).
  const std::vector<SummaryColumn> columns = PlanSummaryColumns(255, 53, kA4Width, reach);
  ASSERT_EQ(columns.size(), 5u);
  const std::vector<float> xs{850, 3550, 6250, 8950, 850};
  for (std::size_t c = 0; c < columns.size(); ++c) {
    EXPECT_FLOAT_EQ(columns[c].X0, xs[c]) << c;
    EXPECT_EQ(columns[c].Page, c < 4 ? 0 : 1) << c;
    // First counts from 0: the fifth column starts at entry 212 and holds the remaining 43.
    EXPECT_EQ(columns[c].First, static_cast<int>(c) * 53);
  }
  EXPECT_EQ(columns[4].Count, 255 - 4 * 53);
  // A summary that fits is unchanged: every column on the first page.
  for (const SummaryColumn& c : PlanSummaryColumns(100, 53, kA4Width, reach)) EXPECT_EQ(c.Page, 0);
  EXPECT_TRUE(PlanSummaryColumns(0, 53, kA4Width, reach).empty());
  // A page too narrow for any second column still takes one a page.
  const std::vector<SummaryColumn> narrow = PlanSummaryColumns(3, 1, 1000, reach);
  ASSERT_EQ(narrow.size(), 3u);
  EXPECT_EQ(narrow[2].Page, 2);
}

TEST(PixelBoardSummaryLayout, BoardTextForOneBoardAndForSeveral) {
  // Several boards show their count across and down; a single board shows its shape alone. "Wide"
  // needs more columns than rows, so the square 70 x 70 is not wide.
  EXPECT_EQ(BoardCountText(PlanBoards(OnPage(100, 80)), "wide"), "4  (2x2 - wide)");
  EXPECT_EQ(BoardCountText(PlanBoards(OnPage(90, 70)), "wide"), "1 - wide");
  EXPECT_EQ(BoardCountText(PlanBoards(OnPage(100, 90)), "wide"), "6  (2x3 - wide)");
  EXPECT_TRUE(PlanBoards(OnPage(100, 80)).WideBoards());
  EXPECT_FALSE(PlanBoards(OnPage(80, 100)).WideBoards());
  EXPECT_TRUE(PlanBoards(OnPage(90, 70)).WideBoards());
  EXPECT_FALSE(PlanBoards(OnPage(70, 70)).WideBoards());
}

}  // namespace
