#include "printing/pixel_boards_plan.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "drawing/chart_picture_export.h"
#include "printing/print_target.h"

namespace {

constexpr double kCellPixels = 9.6;  // a tenth of an inch at 96 pixels per inch

// Pictures per page one way: as many as fit, at least one.
int Capacity(float page, float picture) {
  if (!(picture > 0) || !(page > 0)) return 1;
  return static_cast<int>(std::clamp(std::floor(page / picture), 1.0f, 32767.0f));
}

float Near(float value) { return static_cast<float>(RoundHalfEven(value)); }

// Cuts the pattern into boards: the width alone decides, 50 before 40;
// rows and columns of a last, partial board count as a whole board.
void CutBoards(BoardPlan& plan, int width, int height) {
  if (width < 1 || height < 1) return;
  if (width % kBoardLongSide == 0) {
    plan.BoardColumns = kBoardLongSide;
    plan.BoardRows = kBoardShortSide;
  } else if (width % kBoardShortSide == 0) {
    plan.BoardColumns = kBoardShortSide;
    plan.BoardRows = kBoardLongSide;
  } else {
    plan.BoardColumns = width;
    plan.BoardRows = height;
    plan.WholePattern = true;
  }
  plan.BoardsAcross = (width + plan.BoardColumns - 1) / plan.BoardColumns;
  plan.BoardsDown = (height + plan.BoardRows - 1) / plan.BoardRows;
}

}  // namespace

bool BoardPlan::WideBoards() const { return WholePattern ? BoardColumns > BoardRows : BoardColumns == kBoardLongSide; }

BoardPlan PlanBoards(const BoardPlanInputs& in) {
  BoardPlan plan;
  CutBoards(plan, in.PatternWidth, in.PatternHeight);
  if (plan.BoardColumns == 0) return plan;
  const float sx = in.ScreenTwipsPerPixelX > 0 ? in.ScreenTwipsPerPixelX : 15;
  const float sy = in.ScreenTwipsPerPixelY > 0 ? in.ScreenTwipsPerPixelY : 15;
  const bool wide_page = in.PageWidthTwips >= in.PageHeightTwips;
  // The long side of a board follows the long side of the page.
  plan.Rotated = !plan.WholePattern && (plan.BoardColumns == kBoardLongSide) != wide_page;
  const int across = plan.Rotated ? plan.BoardRows : plan.BoardColumns;
  const int down = plan.Rotated ? plan.BoardColumns : plan.BoardRows;
  plan.CellSize = static_cast<float>(kCellPixels * sx);
  plan.BoardPictureWidth = static_cast<float>(across * kCellPixels * sx);
  plan.BoardPictureHeight = static_cast<float>(down * kCellPixels * sy) + kBoardStripTwips;

  // A picture larger than the page, or than a picture may be, gets smaller
  // cells, the aspect kept.
  double scale = 1;
  if (plan.BoardPictureWidth > in.PageWidthTwips && in.PageWidthTwips > 0)
    scale = std::min<double>(scale, in.PageWidthTwips / plan.BoardPictureWidth);
  const float cells_height = plan.BoardPictureHeight - kBoardStripTwips;
  if (plan.BoardPictureHeight > in.PageHeightTwips && in.PageHeightTwips > kBoardStripTwips)
    scale = std::min<double>(scale, (in.PageHeightTwips - kBoardStripTwips) / cells_height);
  if (scale < 1) scale = std::max(scale, 1 / (kCellPixels));  // not below one pixel a cell
  const double side_limit = static_cast<double>(kMaxPictureSide) - 1;
  scale = std::min(scale, side_limit * sx / plan.BoardPictureWidth);
  scale = std::min(scale, side_limit * sy / plan.BoardPictureHeight);
  const double pixels = (plan.BoardPictureWidth / sx) * (plan.BoardPictureHeight / sy);
  if (pixels * scale * scale > static_cast<double>(kMaxPicturePixels))
    scale = std::sqrt(static_cast<double>(kMaxPicturePixels) / pixels) * 0.99;
  if (scale < 1) {
    scale *= 1 - 1e-6;  // so that float rounding cannot leave the picture a hair too large
    plan.CellSize = static_cast<float>(kCellPixels * sx * scale);
    plan.BoardPictureWidth = static_cast<float>(across) * plan.CellSize;
    plan.BoardPictureHeight = static_cast<float>(down) * plan.CellSize + kBoardStripTwips;
  }
  plan.BoardsPerRow = Capacity(in.PageWidthTwips, plan.BoardPictureWidth);
  plan.BoardsPerColumn = Capacity(in.PageHeightTwips, plan.BoardPictureHeight);
  return plan;
}

TwipsPoint BoardCellPlace(const BoardPlan& plan, int j, int i) {
  const float c = plan.CellSize;
  // Turned: the board's first row becomes the picture's left column, its
  // first column the picture's bottom row.
  if (plan.Rotated)
    return {Near(static_cast<float>(i - 1) * c), Near(static_cast<float>(plan.BoardColumns - j) * c)};
  return {Near(static_cast<float>(j - 1) * c), Near(static_cast<float>(i - 1) * c)};
}

PixelRect BoardPictureSource(const BoardPlan& plan, const BoardPlanInputs& in) {
  return {0, 0, TwipsPixels(plan.BoardPictureWidth, in.ScreenTwipsPerPixelX),
          TwipsPixels(plan.BoardPictureHeight, in.ScreenTwipsPerPixelY)};
}

PixelRect BoardPicturePlace(const BoardPlan& plan, const BoardPlanInputs& in, int slot_column, int slot_row) {
  const float tx = in.TargetTwipsPerPixelX, ty = in.TargetTwipsPerPixelY;
  const float per_row = static_cast<float>(plan.BoardsPerRow), per_column = static_cast<float>(plan.BoardsPerColumn);
  float x = Near((in.PageWidthTwips - per_row * plan.BoardPictureWidth) * 0.5f / tx);
  float y = Near((in.PageHeightTwips - per_column * plan.BoardPictureHeight) * 0.5f / ty);
  // Each place steps from the one before, rounded as it goes.
  for (int row = 2; row <= slot_row; ++row) y = Near(y + plan.BoardPictureHeight / ty);
  for (int column = 2; column <= slot_column; ++column) x = Near(x + plan.BoardPictureWidth / tx);
  return {static_cast<int>(x), static_cast<int>(y), TwipsPixels(plan.BoardPictureWidth, tx),
          TwipsPixels(plan.BoardPictureHeight, ty)};
}
