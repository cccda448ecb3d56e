#pragma once
// How a pixel board pattern is cut into boards and how the board pictures
// sit on a page: pure arithmetic from the pattern size, the page and the
// resolutions, so that it can be checked without drawing.
#include <cstdint>

#include "base/twips_geometry.h"
#include "printing/print_target.h"

// Boards as sold: 50 x 40 cells, worked upright as 40 x 50.
inline constexpr int kBoardLongSide = 50;
inline constexpr int kBoardShortSide = 40;
// The strip under a board picture that holds its label and legend.
inline constexpr float kBoardStripTwips = 300;

struct BoardPlanInputs {
  int PatternWidth = 0;  // cells
  int PatternHeight = 0;
  float PageWidthTwips = 0;
  float PageHeightTwips = 0;
  float ScreenTwipsPerPixelX = 15;  // the off-screen pictures
  float ScreenTwipsPerPixelY = 15;
  float TargetTwipsPerPixelX = 15;  // the open target
  float TargetTwipsPerPixelY = 15;
};

struct BoardPlan {
  int BoardColumns = 0;  // pattern columns and rows of one board
  int BoardRows = 0;
  int BoardsAcross = 0;  // a last, partial board counts
  int BoardsDown = 0;
  bool WholePattern = false;  // one board holding the whole pattern
  float BoardPictureWidth = 0;  // twips, the label strip included in the height
  float BoardPictureHeight = 0;
  float CellSize = 0;  // twips, across and down
  bool Rotated = false;  // turned a quarter anticlockwise
  int BoardsPerRow = 1;  // pictures a page holds, at least one each way
  int BoardsPerColumn = 1;

  int BoardsPerPage() const { return BoardsPerRow * BoardsPerColumn; }
  int BoardCount() const { return BoardsAcross * BoardsDown; }
  // Boards 50 wide (and a whole pattern wider than tall) are named by the
  // wide orientation word, the others by the upright one.
  bool WideBoards() const;
};

BoardPlan PlanBoards(const BoardPlanInputs& in);

// The top-left corner, in twips of the picture, of the marker of the
// board's cell in column j and row i (1-based).
TwipsPoint BoardCellPlace(const BoardPlan& plan, int j, int i);

// The picture's whole surface in screen pixels, and where it goes on the
// target (target pixels) for the place in slot column and row (1-based) of
// the page's grid of places, which is centred as if the page were full.
PixelRect BoardPictureSource(const BoardPlan& plan, const BoardPlanInputs& in);
PixelRect BoardPicturePlace(const BoardPlan& plan, const BoardPlanInputs& in, int slot_column, int slot_row);
