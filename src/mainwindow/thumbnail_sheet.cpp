/*
 * Lays a file list out as a grid of square cells and handles entering, rebuilding, scrolling,
 * clicking and leaving that grid. The arithmetic functions take a geometry derived from the size
 * setting and keep no state. ShowThumbnails stores that geometry with the scroll range in one
 * shared state, and the column count in LayoutRun(). The click and scroll handlers read both back,
 * so they depend on an earlier ShowThumbnails. Drawn cells outlive leaving the view until the
 * column count or the number of files changes, or a rebuild is forced.
 */
#include "mainwindow/thumbnail_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "mainwindow/main_layout_run.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

constexpr std::array<float, kThumbnailSizeCount> kSizes{750, 1125, 1500, 2250, 3000};
constexpr int kDefaultSize = 3;

// Int() of a real: the largest whole number not above it.
long long Floor(double value) { return static_cast<long long>(std::floor(value)); }

// UTF-8 continuation bytes have the top bits 10: 0xA9 masks to 0x80 and matches, while the lead
// byte 0xC3 masks to 0xC0 and does not.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

ThumbnailSheetState& Thumbnails() {
  static ThumbnailSheetState state;
  return state;
}

float ThumbnailSizeTwips(int thumb_siz) {
  if (thumb_siz < 1 || thumb_siz > kThumbnailSizeCount) thumb_siz = kDefaultSize;
  return kSizes[static_cast<std::size_t>(thumb_siz - 1)];
}

ThumbnailGeometry ComputeThumbnailGeometry(int thumb_siz, float twips_per_pixel_x) {
  const float s = ThumbnailSizeTwips(thumb_siz);
  ThumbnailGeometry g;
  g.ThumbSize = s;
  g.CellPitchX = s + 45;
  g.LabelWidth = s - 150;
  g.CellPitchY = s + 300;
  g.MarginLeft = kThumbnailMargin;
  g.MarginTop = kThumbnailMargin;
  // At least 1, because the next line divides by it.
  const long long tpp = std::max<long long>(1, std::llround(twips_per_pixel_x));
  // Whole-number steps: 1500 twips at 15 per pixel are 100 pixels, half is 50, less 24 gives 26.
  g.IconOffset = static_cast<float>(std::llround(s) / tpp / 2 - kThumbnailIconPixels / 2);
  return g;
}

int ThumbnailColumnCount(float client_width, const ThumbnailGeometry& g) {
  // The last column needs no gap after it, hence the added 45: a width of 10000 with a pitch of
  // 1545 gives 9805 / 1545, so 6 columns.
  const long long columns = Floor((client_width - g.MarginLeft + 45.0) / g.CellPitchX);
  return static_cast<int>(std::clamp<long long>(columns, 1, 1 << 20));
}

long long ThumbnailRowCount(long long files, int columns) {
  if (files <= 0 || columns <= 0) return 0;
  return (files + columns - 1) / columns;
}

long long ThumbnailSheetHeight(long long rows, const ThumbnailGeometry& g, float client_height) {
  const long long height = rows * static_cast<long long>(g.CellPitchY) + static_cast<long long>(g.MarginTop);
  return std::max(height, static_cast<long long>(client_height));
}

CellOrigin ThumbnailCellOrigin(long long index, int columns, const ThumbnailGeometry& g) {
  const int c = std::max(columns, 1);
  return {(index % c) * static_cast<long long>(g.CellPitchX) + static_cast<long long>(g.MarginLeft),
          (index / c) * static_cast<long long>(g.CellPitchY) + static_cast<long long>(g.MarginTop)};
}

bool IsThumbnailCellVisible(long long index, int columns, const ThumbnailGeometry& g, long long top,
                            float client_height) {
  const double s = g.ThumbSize;
  const double y = static_cast<double>(ThumbnailCellOrigin(index, columns, g).Y + top);
  const double h = client_height;
  // Adding the zero or negative scroll position turns a place on the sheet into one in the client
  // area.
  const bool top_in = y >= 0 && y <= h - s / 3;
  const bool bottom_in = y + s >= s / 3 && y + s <= h;
  return top_in || bottom_in;
}

long long ThumbnailIndexAt(double x, double y, int columns, long long files, const ThumbnailGeometry& g) {
  if (columns <= 0) return -1;
  // Rounding down, not towards zero, keeps the left margin out of column 0: x = 100 gives -1 here,
  // where a plain cast would give 0.
  const long long column = Floor((x - g.MarginLeft) / static_cast<double>(g.CellPitchX));
  if (column < 0 || column > columns - 1) return -1;
  const long long row = Floor((y - g.MarginTop) / static_cast<double>(g.CellPitchY));
  if (row < 0) return -1;
  const long long index = row * columns + column;
  // Catches clicks below the last row as well as on the unfilled places at its end.
  return index < files ? index : -1;
}

std::string CutThumbnailName(const std::string& name, const ThumbnailGeometry& g,
                             const std::function<float(const std::string&)>& text_width) {
  // Two limits apply: a name between LabelWidth and ThumbSize stays whole, and only a wider one is
  // cut to the smaller limit, which leaves 150 twips towards the dots.
  if (text_width(name) <= g.ThumbSize) return name;
  std::string cut = name;
  while (!cut.empty() && text_width(cut) > g.LabelWidth) {
    // The last character: its continuation bytes, then its first byte.
    while (!cut.empty() && IsUtf8Continuation(cut.back())) cut.pop_back();
    if (!cut.empty()) cut.pop_back();
  }
  return cut + "...";
}

void ShowThumbnails(ThumbnailSheetWindow& window, int mode) {
  MainWindowState& main = MainState();
  ThumbnailSheetState& sheet = Thumbnails();
  sheet.Geometry = ComputeThumbnailGeometry(Setting().ThumbSiz, main.TwipsPerPixelX);
  const ThumbnailGeometry& g = sheet.Geometry;

  if (mode == kThumbnailsLeave) {
    main.ThumbnailViewActive = false;
    window.ShowThumbnailSheet(false);
    window.FocusThumbnailsButton();
    main.CurrentPatternPath.clear();
    // Selecting an entry that was already selected raises no click event, so the handler is called
    // directly to load the file.
    if (!window.SelectFileListIndex(sheet.PickedIndex)) window.FileListClick();
    return;
  }

  const long long files = window.FileCount();
  // The thumbnails button is disabled for an empty list; a rebuild of an
  // emptied list leaves the view.
  if (files <= 0) {
    if (main.ThumbnailViewActive) {
      main.ThumbnailViewActive = false;
      window.ShowThumbnailSheet(false);
    }
    return;
  }
  // Only entering takes the list's selection; a rebuild keeps the entry picked before.
  if (mode == kThumbnailsEnter) sheet.PickedIndex = window.FileListIndex();
  int& columns = LayoutRun().ThumbnailColumns;
  // A real column count is at least 1, so 0 never matches below and the sheet is built afresh.
  if (mode == kThumbnailsRebuild) columns = 0;

  const float client_width = window.SheetClientWidth();
  const float client_height = window.SheetClientHeight();
  const int new_columns = ThumbnailColumnCount(client_width, g);
  // Names and cell size are not compared, so a change in either needs a forced rebuild.
  const bool reuse = new_columns == columns && static_cast<long long>(sheet.Done.size()) == files;
  columns = new_columns;
  if (!reuse) {
    sheet.Done.assign(static_cast<std::size_t>(files), false);
    ThumbnailSheetBuild build;
    build.Geometry = g;
    build.Columns = new_columns;
    build.Files = files;
    build.Rows = ThumbnailRowCount(files, new_columns);
    build.SheetHeight = ThumbnailSheetHeight(build.Rows, g, client_height);
    // The height is never below the client height, so this is not negative: 20 files in 6 columns
    // at pitch 1800 make 7440 twips, and a client height of 6000 leaves 1440 / 15 = 96 units.
    build.ScrollMaximum =
        (build.SheetHeight - static_cast<long long>(client_height)) / static_cast<long long>(kThumbnailScrollUnit);
    sheet.SheetHeight = build.SheetHeight;
    sheet.ScrollMaximum = build.ScrollMaximum;
    sheet.Top = 0;
    window.BuildThumbnailSheet(build);
  }
  window.ShowThumbnailSheet(true);
  sheet.NextIndex = 0;
  main.ThumbnailViewActive = true;
}

void ThumbnailSheetMouseDown(ThumbnailSheetWindow& window, double x, double y) {
  ThumbnailSheetState& sheet = Thumbnails();
  if (sheet.Busy || !MainState().ThumbnailViewActive) return;
  const long long index = ThumbnailIndexAt(x, y, LayoutRun().ThumbnailColumns, window.FileCount(), sheet.Geometry);
  if (index < 0) return;
  sheet.PickedIndex = static_cast<int>(index);
  ShowThumbnails(window, kThumbnailsLeave);
}

void ThumbnailScrollChanged(ThumbnailSheetWindow& window, long long value) {
  ThumbnailSheetState& sheet = Thumbnails();
  value = std::clamp<long long>(value, 0, std::max<long long>(sheet.ScrollMaximum, 0));
  sheet.Top = -value * static_cast<long long>(kThumbnailScrollUnit);
  window.ScrollThumbnailSheet(sheet.Top);
  // Drawing resumes at the first entry of the row at the top: value 200 gives Top -3000, row 3000
  // / 1800 = 1, and with 6 columns entry 6.
  const long long row = -sheet.Top / static_cast<long long>(sheet.Geometry.CellPitchY);
  sheet.NextIndex = static_cast<int>(row * std::max(LayoutRun().ThumbnailColumns, 1));
  // Comes last, so handlers run from here find the new position and next entry already set.
  window.ProcessSheetEvents();
}

void ThumbnailSizeChosen(ThumbnailSheetWindow& window, int index) {
  if (index < 0 || index >= kThumbnailSizeCount) return;
  const auto size = static_cast<std::int16_t>(index + 1);
  if (Setting().ThumbSiz == size) return;
  Setting().ThumbSiz = size;
  // With an empty list the rebuild returns before its own reset, so this one makes a later entry
  // discard cells of the old size.
  LayoutRun().ThumbnailColumns = 0;
  ShowThumbnails(window, kThumbnailsRebuild);
}
