#pragma once
// Floss palette pages: the colour key of every legend entry, in one to five
// columns a page, as many pages as it takes. Each page is composed off screen
// by DrawColorKey at the page's size, copied whole onto the print target and
// decorated. The routine draws on the page that is current when it starts
// and leaves its last page open for what follows (the notes may go on below
// the key).
#include <vector>

struct PalettePageLayout {
  int Rows = 0;  // R: entries a column holds; below 1 nothing fits
  int Columns = 1;  // K: 1..5
  float ColumnWidth = 0;  // G, twips
};

// A column must be this wide (twips) for the key's texts to fit.
inline constexpr float kPaletteMinColumnWidth = 3390;

// The layout of a page of the given size and margins (twips; margin is the
// right and bottom one).
PalettePageLayout PlanPalettePages(float page_width, float page_height, float left_margin, float top_margin,
                                   float margin);

// The entries of each column, page by page, for `count` entries: full pages
// of Rows x Columns, then a last page whose columns are balanced (rows =
// entries left / Columns, rounded up), so that it fills evenly from the left.
// Empty when count or Rows is below 1.
std::vector<std::vector<int>> PalettePageColumns(int count, const PalettePageLayout& layout);

// Prints LegendList on the open target. ExportRun().PalettePageFirst ends at
// LegendCount, ColorKey().ColorKeyBottom at the key's lowest point on the last
// page; MainState().PalettePageRows and DrawingOutputPage are put back on
// every exit. A failure (no page picture, a page too short for one row, a
// printer that refuses a page, a page image that cannot be saved) sets
// PrintErrorState to 3 and shows message -50 once.
void PrintFlossPalettePages();
