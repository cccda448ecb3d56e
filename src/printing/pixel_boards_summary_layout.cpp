/*
 * Computes the summary table's layout as plain numbers and builds the texts of its summary line,
 * drawing nothing itself. The result of SummaryRowsPerColumn is meant as the rows argument of
 * PlanSummaryColumns, which asks the caller for text widths through right_of_x0.
 */
#include "printing/pixel_boards_summary_layout.h"

#include <algorithm>
#include <cmath>

#include "services/language_texts.h"
#include "services/text_keys.h"

int SummaryRowsPerColumn(float page_height, float y1, float line_height) {
  if (!(line_height > 0)) return 1;
  // With a page height of 16000, y1 at 2000 and lines of 200, the room is 13224; divided by 300
  // that is 44 whole steps, so the column holds 45 rows.
  const double measured =
      std::floor((page_height - kSummaryEdge - line_height - kSummaryEdge - y1) / (1.5 * line_height));
  return static_cast<int>(std::clamp(measured + 1, 1.0, 32767.0));
}

std::vector<SummaryColumn> PlanSummaryColumns(int entries, int rows, float page_width,
                                              const std::function<float(const SummaryColumn&)>& right_of_x0) {
  std::vector<SummaryColumn> columns;
  // The loop advances by rows, so a value of 0 would never end it.
  rows = std::max(rows, 1);
  SummaryColumn next;
  for (int first = 0; first < entries; first += rows) {
    next.First = first;
    next.Count = std::min(rows, entries - first);
    if (!columns.empty()) {
      next.X0 = columns.back().X0 + kSummaryColumnStep;
      next.Page = columns.back().Page;
      // On a page 12000 wide the limit is 11712. With texts reaching 1500 past X0, the column at
      // 8950 ends at 10450 and stays; the next, at 11650, would end at 13150 and moves to 850 on a
      // new page.
      if (next.X0 + right_of_x0(next) > page_width - kSummaryEdge) {
        next.X0 = kSummaryFirstColumn;
        ++next.Page;
      }
    }
    columns.push_back(next);
  }
  return columns;
}

std::string BoardCountText(const BoardPlan& plan, const std::string& orientation_word) {
  if (plan.BoardsAcross == 1 && plan.BoardsDown == 1) return "1 - " + orientation_word;
  return std::to_string(plan.BoardCount()) + "  (" + std::to_string(plan.BoardsAcross) + "x" +
         std::to_string(plan.BoardsDown) + " - " + orientation_word + ")";
}

std::string SummaryLineText(const BoardPlan& plan, std::int64_t units, int colours) {
  const std::string word =
      GetText(plan.WideBoards() ? text_key::kLandscapeBasePlates : text_key::kPortraitBasePlates);
  return GetText(text_key::kBoardCountLabel) + ": " + BoardCountText(plan, word) + "    " +
         GetText(text_key::kBoardUnitsHeading) + ": " + std::to_string(units) + "    " +
         GetText(text_key::kBoardColourHeading) + ": " + std::to_string(colours);
}
