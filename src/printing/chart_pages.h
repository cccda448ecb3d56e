#pragma once
// Chart pages: the chart cut edge to edge into page blocks at the run's
// stitch density, each block drawn off screen at screen resolution, copied
// onto its page at its true size in twips and centred between the margins,
// with an optional locator thumbnail (the whole chart, the page's block
// marked) and the page decorations.
#include <cstdint>

#include "drawing/drawing_surface.h"
#include "printing/print_target.h"

struct ChartPageInputs {
  float PageWidthTwips = 0;
  float PageHeightTwips = 0;
  float LeftMarginTwips = 0;
  float TopMarginTwips = 0;
  float MarginTwips = 0;  // right and bottom
  float TargetTwipsPerPixelX = 15;  // TX, TY: the open target
  float TargetTwipsPerPixelY = 15;
  float PrinterTwipsPerPixelX = 15;  // PX, PY: the current printer, also for page images
  float PrinterTwipsPerPixelY = 15;
  float ScreenTwipsPerPixelX = 15;  // SX, SY
  float ScreenTwipsPerPixelY = 15;
  int StitchesPerInch = 0;
  int PatternWidth = 0;  // W, H in cells
  int PatternHeight = 0;
  float PreviewWidthTwips = 0;  // the picture the locator shows
  float PreviewHeightTwips = 0;
  bool Locator = false;  // PrintFlags 0x08
};

enum class LocatorSide { kNone, kAbove, kLeft };

// A box in twips: left, top, width, height.
struct TwipsBox {
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
};

struct ChartLocator {
  LocatorSide Side = LocatorSide::kNone;
  float Scale = 0;  // S: twips per cell
  float Width = 0;  // TW, TH
  float Height = 0;
  PixelRect From;  // the whole preview picture
  PixelRect To;    // on the target
  TwipsBox Frame;  // the black frame around it
  TwipsBox Mark;   // the page's block
};

struct ChartBlock {
  int FirstColumn = 0;  // cells before the block (PageFirstColumn, PageFirstRow)
  int FirstRow = 0;
  int Across = 0;  // PageStitchesAcross, PageStitchesDown
  int Down = 0;
  float WidthTwips = 0;  // BW, BH: the block picture
  float HeightTwips = 0;
  PixelRect From;  // the block picture
  PixelRect To;    // on the target, centred between the margins
  ChartLocator Locator;
};

struct ChartPageLayout {
  float UsableWidthInches = 0;  // UW, UH
  float UsableHeightInches = 0;
  int Across = 0;  // A, D: stitches of a full page; 0 or less when none fits
  int Down = 0;
  int Columns = 0;  // NC, NR
  int Rows = 0;
  float CellTwips = 0;  // C
  float LocatorLeft = 0;  // Lx, Ly
  float LocatorTop = 0;
  bool Fits() const { return Across > 0 && Down > 0; }
};

// The page cut of a run, from its inputs alone.
ChartPageLayout PlanChartPages(const ChartPageInputs& in);
// The block of page row `row` and column `column` (1-based), with its
// locator when one is wanted and there is more than one page.
ChartBlock ChartBlockAt(const ChartPageInputs& in, const ChartPageLayout& layout, int row, int column);

// The inputs of the open print target and the loaded pattern.
ChartPageInputs CurrentChartPageInputs(const DrawingSurface* preview);

// Prints the chart's blocks on the open target, page after page, and leaves
// the last page open (saved as its page image in page-image runs). The
// locator copies `preview` (the main window's preview picture; none: no
// thumbnail). A failure (no stitch fits the page, a block that cannot be
// drawn) sets PrintErrorState to 1 and shows the printing failure, after the
// closing steps: the first column and row back to 0, the page saved.
void PrintChartPages(const DrawingSurface* preview);
