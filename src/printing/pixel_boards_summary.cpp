/*
 * Prints the board summary: header, address, totals and the table of used colours.
 * PrintPixelBoardSummary rebuilds the colour list, which DrawSummary turns into rows of ready
 * text. DrawSummary measures those rows on the first page's surface, has PlanSummaryColumns place
 * the columns, and draws them, opening a page through BeginTablePage where a column's page number
 * changes. The header must be drawn before BoardLogoHeight is read, because drawing it can store a
 * new logo size.
 */
#include "printing/pixel_boards_summary.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "model/color_arithmetic.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/pixel_boards.h"
#include "printing/pixel_boards_colours.h"
#include "printing/pixel_boards_header.h"
#include "printing/pixel_boards_summary_layout.h"
#include "printing/print_target.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/text_keys.h"

namespace {

constexpr Color kDarkBlue = 0x800000;  // red 0, green 0, blue 128
constexpr float kSwatchLeft = 432;     // the swatch spans X0 - 432 to X0 - 144
constexpr float kSwatchRight = 144;
// Both are distances to the right of a column's X0, where the floss number is printed.
constexpr float kCellsColumn = 480;
constexpr float kUnitsColumn = 1080;
constexpr float kHeadingsGap = 288;

struct SummaryRow {
  std::string FlossNumber;
  Color Rgb = 0;
  std::string Cells;
  std::string Units;
};

// Leaves the current point at the top of the first table row, where DrawSummary reads it back as
// y1.
void DrawHeadings(DrawingSurface& s, float x0, float y_top) {
  s.SetCurrentPoint(x0 - kSwatchLeft, y_top);
  s.PrintText(GetText(text_key::kBoardColourHeading));
  s.SetCurrentPoint(x0 + kCellsColumn, y_top);
  s.PrintText(GetText(text_key::kBoardCellsHeading));
  s.SetCurrentPoint(x0 + kUnitsColumn, y_top);
  s.PrintText(GetText(text_key::kBoardUnitsHeading));
  s.SetCurrentPoint(x0 - kSwatchLeft, y_top + kHeadingsGap);
}

// A further page of the table: the header in black, then the table's font
// and colour again.
bool BeginTablePage(PrintTargetPort*& target) {
  if (!NewPrintPage()) return false;
  // Fetched again after the page change and handed back through the reference, so that the caller
  // draws the column on the current target.
  target = PrintTarget();
  if (target == nullptr) return false;
  DrawingSurface& s = target->Surface();
  // The header sets no text colour of its own, so black has to be set before it and the table's
  // blue after it.
  s.SetForeColor(kBlack);
  if (!DrawPixelBoardHeader(*target)) return false;
  s.SetFontSize(8);
  s.SetForeColor(kDarkBlue);
  return true;
}

bool DrawSummary(PrintTargetPort* target) {
  const PatternModel& pattern = Pattern();
  const PrintPageState& page = PrintPage();
  const OneBasedList<UsedColourEntry>& list = PixelBoards().UsedColourList;
  DrawingSurface& first = target->Surface();
  first.SetFontName("Arial");
  if (!DrawPixelBoardHeader(*target)) return false;

  first.SetFontSize(8);
  first.SetCurrentPoint(20 * page.TargetTwipsPerPixelX, 2 * page.TargetTwipsPerPixelY + PixelBoards().BoardLogoHeight);
  first.SetForeColor(kDarkBlue);
  // Kept because the totals are printed later on the same line as the address, further to the
  // right.
  const float summary_line_y = first.State().CurrentY;
  PrintTextLine(first, GetText(text_key::kBoardSupplierAddress));
  const float y_top = first.State().CurrentY + kHeadingsGap;

  // The totals come first, so that the summary line stays on the first page.
  const ColourCellCounts counts = CountCellsByColour(pattern);
  std::vector<SummaryRow> rows;
  std::int64_t total_units = 0;
  for (const UsedColourEntry& entry : list) {
    const std::int64_t cells = counts.at(static_cast<std::size_t>(entry.PaletteIndex & 0xFF));
    const std::int64_t units = CellUnits(cells);
    // Each colour is rounded up by itself before adding: two colours of 141 cells make 4 units,
    // although 282 cells together would make 3.
    total_units += units;
    // A palette position that does not exist makes at() throw; PrintPixelBoardSummary catches that
    // and treats it as a failed summary.
    rows.push_back({entry.FlossNumber, pattern.Palette.at(static_cast<std::size_t>(entry.PaletteIndex)).Rgb[0],
                    std::to_string(cells), std::to_string(units)});
  }
  first.SetCurrentPoint(2800, summary_line_y);
  PrintTextLine(first, SummaryLineText(PlanBoards(CurrentBoardPlanInputs()), total_units, list.Count()));

  DrawHeadings(first, kSummaryFirstColumn, y_top);
  const float y1 = std::floor(first.State().CurrentY);
  const float line_height = first.TextHeight("hy");
  const int per_column = SummaryRowsPerColumn(page.PageHeightTwips, y1, line_height);
  const float cells_heading = kCellsColumn + first.TextWidth(GetText(text_key::kBoardCellsHeading));
  const float units_heading = kUnitsColumn + first.TextWidth(GetText(text_key::kBoardUnitsHeading));
  // Gives the reach relative to X0, so the planner can try a column at different places. It needs
  // the table's font size set on the surface, and the headings put a lower limit on the result for
  // columns of short numbers.
  const auto right_of_x0 = [&](const SummaryColumn& column) {
    float right = std::max(cells_heading, units_heading);
    for (int r = column.First; r < column.First + column.Count; ++r) {
      const SummaryRow& row = rows[static_cast<std::size_t>(r)];
      right = std::max({right, kCellsColumn + first.TextWidth(row.Cells), kUnitsColumn + first.TextWidth(row.Units)});
    }
    return right;
  };
  const std::vector<SummaryColumn> columns =
      PlanSummaryColumns(static_cast<int>(rows.size()), per_column, page.PageWidthTwips, right_of_x0);

  int page_of_table = 0;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const SummaryColumn& column = columns[c];
    // The planner raises the page number by at most one from column to column, so a single new
    // page is enough. The first column is on page 0 and never opens one.
    if (column.Page != page_of_table && !BeginTablePage(target)) return false;
    DrawingSurface& s = target->Surface();
    // The first column's headings are already there: they were drawn before the planning to find
    // y1.
    if (c > 0) DrawHeadings(s, column.X0, y_top);
    page_of_table = column.Page;
    float y = y_top + kHeadingsGap;
    for (int r = column.First; r < column.First + column.Count; ++r) {
      const SummaryRow& row = rows[static_cast<std::size_t>(r)];
      s.FilledBox(column.X0 - kSwatchRight, y, column.X0 - kSwatchLeft, y + line_height, row.Rgb);
      s.SetCurrentPoint(column.X0, y);
      s.PrintText(row.FlossNumber);
      s.SetCurrentPoint(column.X0 + kCellsColumn, y);
      s.PrintText(row.Cells);
      s.SetCurrentPoint(column.X0 + kUnitsColumn, y);
      s.PrintText(row.Units);
      // SummaryRowsPerColumn divides the room by this same step of 1.5 line heights; changing one
      // without the other makes columns overrun the page or end early.
      y += 1.5f * line_height;
      s.SetCurrentPoint(column.X0, y);
    }
  }
  return true;
}

}  // namespace

void PrintPixelBoardSummary() {
  PrintPageState& page = PrintPage();
  CollectUsedColours();
  ShowPrintProgress();
  // Without a target nothing is drawn, but the save and the failure handling below still run.
  bool ok = PrintTarget() != nullptr;
  try {
    if (ok) ok = DrawSummary(PrintTarget());
  } catch (const std::exception&) {
    // Counted like a false return, so that an exception cannot skip the save.
    ok = false;
  }
  // A failed save fails the summary even when the drawing succeeded.
  if (!SavePageImage()) ok = false;
  if (!ok) {
    StopPrintRunAt(3);
  }
}
