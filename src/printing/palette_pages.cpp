#include "printing/palette_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>

#include "drawing/colour_key.h"
#include "drawing/output_page_scope.h"
#include "drawing/picture_surface_port.h"
#include "model/color_arithmetic.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/page_decorations.h"
#include "printing/print_target.h"
#include "services/message_catalog.h"
#include "services/message_port.h"

namespace {

constexpr float kKeyInset = 360;  // the key starts this far inside the margins
constexpr int kMostColumns = 5;

// Puts back what the run changes of the shared state, on every exit.
class PaletteRunScope {
 public:
  PaletteRunScope() : rows_(MainState().PalettePageRows) {}
  ~PaletteRunScope() { MainState().PalettePageRows = rows_; }
  PaletteRunScope(const PaletteRunScope&) = delete;
  PaletteRunScope& operator=(const PaletteRunScope&) = delete;

 private:
  std::int16_t rows_;
  OutputPageScope output_;  // DrawingOutputPage for the whole run
};

struct PageSurfaces {
  std::unique_ptr<DrawingSurface> Picture;
  PixelRect From;
  PixelRect To;
};

// A blank off-screen page at screen resolution, in the key's font.
bool NewPagePicture(PageSurfaces& page) {
  page.Picture.reset();
  page.Picture = PictureSurfaces().CreatePicture(page.From.Width, page.From.Height, kWhite);
  if (page.Picture == nullptr) return false;
  page.Picture->SetFontName("Arial");
  page.Picture->SetFontSize(8);
  page.Picture->SetForeColor(0);
  return true;
}

// Copies the page picture onto the target's page and decorates it.
void CopyPage(const PageSurfaces& page) {
  PrintTargetPort* target = PrintTarget();
  if (target == nullptr) throw std::runtime_error("no print target");
  target->StretchCopy(*page.Picture, page.From, page.To);
  DrawPageDecorations();
}

// Draws every page; false on a failure.
bool DrawPalettePages(const PalettePageLayout& layout) {
  const PrintPageState& print = PrintPage();
  const MainWindowState& main = MainState();
  const PatternModel& pattern = Pattern();
  ColorKeyState& key = ColorKey();
  std::int16_t& first = ExportRun().PalettePageFirst;
  if (PrintTarget() == nullptr) return false;

  PageSurfaces page;
  page.From = {0, 0, TwipsPixels(print.PageWidthTwips, main.TwipsPerPixelX), TwipsPixels(print.PageHeightTwips, main.TwipsPerPixelY)};
  page.To = {0, 0, TwipsPixels(print.PageWidthTwips, print.TargetTwipsPerPixelX),
             TwipsPixels(print.PageHeightTwips, print.TargetTwipsPerPixelY)};
  if (page.From.Width < 1 || page.From.Height < 1) return false;

  const std::vector<std::vector<int>> pages = PalettePageColumns(key.LegendCount(), layout);
  const float top = print.TopMarginTwips + kKeyInset;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0 && !NewPrintPage()) return false;
    if (!NewPagePicture(page)) return false;
    key.ColorKeyBottom = 0;
    float x = print.LeftMarginTwips + kKeyInset;
    for (std::size_t c = 0; c < pages[p].size(); ++c) {
      if (c > 0) x += layout.ColumnWidth;
      const int rows = pages[p][c];
      DrawColorKey(*page.Picture, pattern, rows, x, top, c == 0 ? 1 : 0, 1);
      first = static_cast<std::int16_t>(first + rows);
    }
    // One copy of the finished page: the same picture as copying after
    // every column, without sending each column's page to the printer.
    CopyPage(page);
  }
  return true;
}

}  // namespace

PalettePageLayout PlanPalettePages(float page_width, float page_height, float left_margin, float top_margin,
                                   float margin) {
  PalettePageLayout layout;
  const float rows = std::floor((page_height - top_margin - margin - 720 - 195) / kColorKeyRowPitch);
  layout.Rows = static_cast<int>(std::clamp(rows, -1.0f, 32767.0f));
  const float room = page_width - left_margin - margin - 720;
  layout.Columns = kMostColumns;
  while (layout.Columns > 1 && room / static_cast<float>(layout.Columns) < kPaletteMinColumnWidth) --layout.Columns;
  layout.ColumnWidth = room / static_cast<float>(layout.Columns);
  return layout;
}

std::vector<std::vector<int>> PalettePageColumns(int count, const PalettePageLayout& layout) {
  std::vector<std::vector<int>> pages;
  if (layout.Rows < 1 || layout.Columns < 1) return pages;
  int left = count;
  while (left > 0) {
    const int balanced = left / layout.Columns + (left % layout.Columns > 0 ? 1 : 0);
    const int rows = std::min(layout.Rows, balanced);
    std::vector<int>& columns = pages.emplace_back();
    for (int c = 0; c < layout.Columns && left > 0; ++c) {
      const int n = std::min(rows, left);
      columns.push_back(n);
      left -= n;
    }
  }
  return pages;
}

void PrintFlossPalettePages() {
  PrintPageState& print = PrintPage();
  ShowPrintProgress();
  bool ok = true;
  {
    PaletteRunScope scope;
    const PalettePageLayout layout = PlanPalettePages(print.PageWidthTwips, print.PageHeightTwips,
                                                      print.LeftMarginTwips, print.TopMarginTwips, print.MarginTwips);
    ExportRun().PalettePageFirst = 0;
    if (layout.Rows < 1) {
      // A page too short for one row would never advance.
      ok = false;
    } else {
      MainState().PalettePageRows = static_cast<std::int16_t>(std::min(layout.Rows, 32767));
      try {
        ok = DrawPalettePages(layout);
      } catch (const std::exception&) {
        ok = false;
      }
    }
  }
  // The last page stays open for what follows; its picture is saved now.
  if (!SavePageImage()) ok = false;
  if (!ok) {
    StopPrintRunAt(3);
  }
}
