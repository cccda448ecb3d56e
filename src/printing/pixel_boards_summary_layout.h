#pragma once
// Where the board summary puts its table: rows per column from the room
// below the headings, columns 2700 twips apart, a new page (under the header
// and the headings again) when a column would reach past the page's right
// edge; and the texts of its summary line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "printing/pixel_boards_plan.h"

inline constexpr float kSummaryFirstColumn = 850;  // X0 of a page's first column
inline constexpr float kSummaryColumnStep = 2700;
inline constexpr float kSummaryEdge = 288;

// Colours one column holds: the rows that fit between y1 (below the
// headings) and the page foot, one more than the measured count, at least 1.
int SummaryRowsPerColumn(float page_height, float y1, float line_height);

struct SummaryColumn {
  int First = 0;  // 0-based position in the used-colour list
  int Count = 0;
  float X0 = kSummaryFirstColumn;
  int Page = 0;  // 0 for the summary's first page
};

// The columns of `entries` colours, `rows` to a column. `right_of_x0`
// tells how far right of its X0 a column's text reaches; a column other
// than a page's first that would end past page_width - 288 begins a page.
std::vector<SummaryColumn> PlanSummaryColumns(int entries, int rows, float page_width,
                                              const std::function<float(const SummaryColumn&)>& right_of_x0);

// "1 - " and the word for a one-board pattern, else the board count, two
// blanks and "(across x down - word)".
std::string BoardCountText(const BoardPlan& plan, const std::string& orientation_word);
// The summary line: boards, units and colours with their labels.
std::string SummaryLineText(const BoardPlan& plan, std::int64_t units, int colours);
