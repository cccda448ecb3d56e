/*
 * Prints the chart as a grid of page blocks. PrintChartPages collects its inputs from the shared
 * page, window, printer and settings state, has PlanChartPages fix the grid and one cell size for
 * the run, then goes through the grid row by row: ChartBlockAt places a block, PrintBlock draws it
 * into a picture and stretches that onto the target, and the locator and decorations follow. The
 * planning works in twips (1440 to an inch) and turns to pixels only for the copy rectangles. Each
 * block's first cell and size are written to PrintPage() before it is drawn.
 */
#include "printing/chart_pages.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "base/numbers.h"
#include "drawing/chart_drawing.h"
#include "drawing/grid_lines.h"
#include "drawing/output_page_scope.h"
#include "drawing/picture_surface_port.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/page_decorations.h"
#include "printing/print_target.h"
#include "printing/printer_backend.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace {

constexpr int kLocatorFlag = 0x08;
constexpr float kLocatorSide = 2880;  // the thumbnail's longer side: two inches

// A page position in pixels: nearest, halves to even.
int Position(float twips, float twips_per_pixel) {
  return static_cast<int>(RoundHalfEven(twips / twips_per_pixel));
}

// Full pages plus one for a remainder: 200 cells at 95 a page give 3, 0 cells give 0. `per_page`
// must not be 0, which the Fits() test before the calls ensures.
int PagesFor(int cells, int per_page) { return cells / per_page + (cells % per_page > 0 ? 1 : 0); }

ChartLocator PlaceLocator(const ChartPageInputs& in, const ChartPageLayout& layout, const ChartBlock& block) {
  ChartLocator loc;
  const float w = static_cast<float>(in.PatternWidth), h = static_cast<float>(in.PatternHeight);
  const float lx = layout.LocatorLeft, ly = layout.LocatorTop;
  const float room_x = static_cast<float>(block.To.Left) * in.TargetTwipsPerPixelX - lx - 72;
  const float room_y = static_cast<float>(block.To.Top) * in.TargetTwipsPerPixelY - ly - 72;
  // The longer side gets the full length and the other follows in proportion: a 200 by 100 pattern
  // gives 2880 by 1440.
  const float nominal_w = w > h ? kLocatorSide : w * kLocatorSide / h;
  const float nominal_h = w > h ? h * kLocatorSide / w : kLocatorSide;
  // The side with more room to spare over the nominal size wins, a tie going to the left. Only the
  // size toward the block is cut to the room; the other follows through Scale, so the thumbnail
  // keeps its shape.
  if (room_y - nominal_h > room_x - nominal_w) {
    loc.Side = LocatorSide::kAbove;
    loc.Height = std::min(nominal_h, room_y);
    loc.Scale = loc.Height / h;
    loc.Width = w * loc.Scale;
  } else {
    loc.Side = LocatorSide::kLeft;
    loc.Width = std::min(nominal_w, room_x);
    loc.Scale = loc.Width / w;
    loc.Height = h * loc.Scale;
  }
  loc.From = {0, 0, TwipsPixels(in.PreviewWidthTwips, in.ScreenTwipsPerPixelX),
              TwipsPixels(in.PreviewHeightTwips, in.ScreenTwipsPerPixelY)};
  loc.To = {Position(lx, in.TargetTwipsPerPixelX), Position(ly, in.TargetTwipsPerPixelY),
            TwipsPixels(loc.Width, in.TargetTwipsPerPixelX), TwipsPixels(loc.Height, in.TargetTwipsPerPixelY)};
  loc.Frame = {lx - 30, ly - 30, loc.Width + 60, loc.Height + 60};
  // The block's cells at thumbnail scale: at 14.4 twips per cell, a block after 95 columns is
  // marked 1368 twips from the thumbnail's left.
  loc.Mark = {lx + static_cast<float>(block.FirstColumn) * loc.Scale, ly + static_cast<float>(block.FirstRow) * loc.Scale,
              static_cast<float>(block.Across) * loc.Scale, static_cast<float>(block.Down) * loc.Scale};
  return loc;
}

void DrawLocator(DrawingSurface& page, PrintTargetPort& target, const DrawingSurface& preview,
                 const ChartLocator& loc) {
  target.StretchCopy(preview, loc.From, loc.To);
  // This is the page's own surface, so its width and fill are put back at the end for what is
  // drawn next.
  const std::int16_t width = page.State().DrawWidth;
  const std::int16_t fill = page.State().FillStyle;
  page.SetFillStyle(kFillTransparent);
  page.SetDrawWidth(1);
  page.Box(loc.Frame.Left, loc.Frame.Top, loc.Frame.Left + loc.Frame.Width, loc.Frame.Top + loc.Frame.Height, kBlack);
  const TwipsBox& m = loc.Mark;
  // A white line with a thinner black one over it shows on dark and light cells alike.
  page.SetDrawWidth(3);
  page.Box(m.Left, m.Top, m.Left + m.Width, m.Top + m.Height, kWhite);
  page.SetDrawWidth(1);
  page.Box(m.Left + m.Width, m.Top + m.Height, m.Left, m.Top, kBlack);
  page.SetDrawWidth(width);
  page.SetFillStyle(fill);
}

// Draws one block off screen and copies it onto the page; false on failure.
bool PrintBlock(const ChartPageLayout& layout, const ChartBlock& block, PrintTargetPort& target) {
  const PatternModel& pattern = Pattern();
  const Color back = Setting().TransparentBackground[1] ? kWhite : pattern.Palette[0].FillColor;
  std::unique_ptr<DrawingSurface> picture = PictureSurfaces().CreatePicture(block.From.Width, block.From.Height, back);
  if (picture == nullptr) return false;
  {
    // The scope covers the drawing only and ends before the copy, also on the early return.
    OutputPageScope scope(static_cast<std::int16_t>(block.FirstColumn), static_cast<std::int16_t>(block.FirstRow));
    if (!DrawPattern(pattern, *picture, layout.CellTwips, 144, 144)) return false;
    DrawGridLines(*picture, pattern, layout.CellTwips, 144, 144);
  }
  target.StretchCopy(*picture, block.From, block.To);
  return true;
}

}  // namespace

ChartPageLayout PlanChartPages(const ChartPageInputs& in) {
  ChartPageLayout layout;
  const float sx = in.ScreenTwipsPerPixelX, sy = in.ScreenTwipsPerPixelY;
  const float across_room = in.PageWidthTwips - in.LeftMarginTwips - in.MarginTwips - 720;
  const float down_room = in.PageHeightTwips - in.TopMarginTwips - in.MarginTwips - 720;
  // A block's fixed part, 288 twips of border and one pixel, is counted in screen pixels and
  // charged at the printer's twips per pixel. With 10080 twips of room and 15 twips per pixel for
  // both: 20.2 pixels, 303 twips, which leaves 6.79 inches.
  layout.UsableWidthInches = (across_room - in.PrinterTwipsPerPixelX * (288 / sx + 1)) / 1440;
  layout.UsableHeightInches = (down_room - in.PrinterTwipsPerPixelY * (288 / sy + 1)) / 1440;
  const auto spi = static_cast<float>(in.StitchesPerInch);
  // Whole stitches only: 14 per inch over 6.79 inches is 95.05, so 95. The upper bound keeps the
  // count within the 16-bit page state it is later written to.
  layout.Across = static_cast<int>(std::clamp(std::floor(spi * layout.UsableWidthInches), -1.0f, 32767.0f));
  layout.Down = static_cast<int>(std::clamp(std::floor(spi * layout.UsableHeightInches), -1.0f, 32767.0f));
  layout.LocatorLeft = in.LeftMarginTwips + 2 * sx;
  layout.LocatorTop = in.TopMarginTwips + 2 * sy;
  // Leaves Columns and Rows at 0, and keeps a zero count out of the divisions below.
  if (!layout.Fits()) return layout;
  layout.Columns = PagesFor(in.PatternWidth, layout.Across);
  layout.Rows = PagesFor(in.PatternHeight, layout.Down);
  // One size serves both directions, so the tighter one decides: (10080 - 288 - 15) / 95 gives
  // 102.9 twips, if the height allows as much.
  layout.CellTwips = std::min((across_room - 288 - sx) / static_cast<float>(layout.Across),
                              (down_room - 288 - sy) / static_cast<float>(layout.Down));
  return layout;
}

ChartBlock ChartBlockAt(const ChartPageInputs& in, const ChartPageLayout& layout, int row, int column) {
  ChartBlock block;
  // With 200 columns at 95 a page, page column 3 starts after 190 cells and has the last 10.
  block.FirstColumn = (column - 1) * layout.Across;
  block.FirstRow = (row - 1) * layout.Down;
  block.Across = std::min(in.PatternWidth - block.FirstColumn, layout.Across);
  block.Down = std::min(in.PatternHeight - block.FirstRow, layout.Down);
  block.WidthTwips = static_cast<float>(block.Across) * layout.CellTwips + 288 + in.ScreenTwipsPerPixelX;
  block.HeightTwips = static_cast<float>(block.Down) * layout.CellTwips + 288 + in.ScreenTwipsPerPixelY;
  // The 720 twips PlanChartPages kept back are not taken off here, so a full block has at least
  // 360 free on either side.
  const float x = in.LeftMarginTwips + (in.PageWidthTwips - in.LeftMarginTwips - in.MarginTwips - block.WidthTwips) / 2;
  const float y = in.TopMarginTwips + (in.PageHeightTwips - in.TopMarginTwips - in.MarginTwips - block.HeightTwips) / 2;
  block.To = {Position(x, in.TargetTwipsPerPixelX), Position(y, in.TargetTwipsPerPixelY),
              TwipsPixels(block.WidthTwips, in.TargetTwipsPerPixelX), TwipsPixels(block.HeightTwips, in.TargetTwipsPerPixelY)};
  block.From = {0, 0, TwipsPixels(block.WidthTwips, in.ScreenTwipsPerPixelX),
                TwipsPixels(block.HeightTwips, in.ScreenTwipsPerPixelY)};
  // The product is taken in 64 bits because two int counts could overflow; the pattern's sizes are
  // tested because PlaceLocator divides by them.
  if (in.Locator && static_cast<std::int64_t>(layout.Columns) * layout.Rows > 1 && in.PatternWidth > 0 &&
      in.PatternHeight > 0)
    block.Locator = PlaceLocator(in, layout, block);
  return block;
}

ChartPageInputs CurrentChartPageInputs(const DrawingSurface* preview) {
  const PrintPageState& page = PrintPage();
  const MainWindowState& main = MainState();
  ChartPageInputs in;
  in.PageWidthTwips = page.PageWidthTwips;
  in.PageHeightTwips = page.PageHeightTwips;
  in.LeftMarginTwips = page.LeftMarginTwips;
  in.TopMarginTwips = page.TopMarginTwips;
  in.MarginTwips = page.MarginTwips;
  in.TargetTwipsPerPixelX = page.TargetTwipsPerPixelX;
  in.TargetTwipsPerPixelY = page.TargetTwipsPerPixelY;
  in.PrinterTwipsPerPixelX = Printers().TwipsPerPixelX();
  in.PrinterTwipsPerPixelY = Printers().TwipsPerPixelY();
  in.ScreenTwipsPerPixelX = main.TwipsPerPixelX;
  in.ScreenTwipsPerPixelY = main.TwipsPerPixelY;
  in.StitchesPerInch = page.PrintStitchesPerInch;
  in.PatternWidth = Pattern().PatternWidth;
  in.PatternHeight = Pattern().PatternHeight;
  if (preview != nullptr) {
    in.PreviewWidthTwips = preview->Width();
    in.PreviewHeightTwips = preview->Height();
  }
  // Tied to the preview, so a block with a locator implies a non-null `preview`, which
  // PrintChartPages dereferences.
  in.Locator = (Setting().PrintFlags & kLocatorFlag) != 0 && preview != nullptr;
  return in;
}

void PrintChartPages(const DrawingSurface* preview) {
  PrintPageState& page = PrintPage();
  const ChartPageInputs in = CurrentChartPageInputs(preview);
  const ChartPageLayout layout = PlanChartPages(in);
  // When this is false no page is drawn, but the closing steps after the loops still run.
  bool ok = layout.Fits() && PrintTarget() != nullptr;
  try {
    for (int row = 1; ok && row <= layout.Rows; ++row) {
      for (int column = 1; ok && column <= layout.Columns; ++column) {
        ShowPrintProgress();
        const ChartBlock block = ChartBlockAt(in, layout, row, column);
        page.PageFirstColumn = static_cast<std::int16_t>(block.FirstColumn);
        page.PageFirstRow = static_cast<std::int16_t>(block.FirstRow);
        page.PageStitchesAcross = static_cast<std::int16_t>(block.Across);
        page.PageStitchesDown = static_cast<std::int16_t>(block.Down);
        PrintTargetPort& target = *PrintTarget();
        if (!PrintBlock(layout, block, target)) {
          ok = false;
          break;
        }
        if (block.Locator.Side != LocatorSide::kNone)
          DrawLocator(target.Surface(), target, *preview, block.Locator);
        DrawPageDecorations();
        // Only between pages: a grid of 2 by 3 asks for 5 new pages, the first block using the one
        // already open. A false result ends both loops.
        if (row < layout.Rows || column < layout.Columns) ok = NewPrintPage();
      }
    }
  } catch (const std::exception&) {
    ok = false;
  }
  page.PageFirstColumn = 0;
  page.PageFirstRow = 0;
  SavePageImage();
  if (!ok) {
    StopPrintRunAt(1);
  }
}
