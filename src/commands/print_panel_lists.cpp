/*
 * Builds the entry texts of the print panel's fixed lists, in an order that must stay put because
 * a choice is stored as its position. GetText supplies the wording, and the functions fill in the
 * numbers, which come from the tables here or from the pattern's size and fabric count.
 */
#include "commands/print_panel_lists.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text_fields.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

// Rounded in double first: in single precision 0.25 x 2.54 falls just below
// 0.635 and would show as 0.63 instead of 0.64.
std::string TwoDecimals(double value) {
  return FormatRounded(static_cast<float>(std::floor(value * 100 + 0.5) / 100), 2);
}

std::string MarginText(double inches) {
  return GetText(text_key::kPrintMarginEntry, TwoDecimals(inches), TwoDecimals(inches * 2.54));
}

}  // namespace

std::vector<std::string> PrintOrientationTexts() {
  return {GetText(text_key::kPortraitBasePlates), GetText(text_key::kLandscapeBasePlates)};
}

std::vector<std::string> DensityRangeTexts(int fabric_count_x) {
  std::vector<std::string> texts;
  texts.push_back(GetText(text_key::kAnyDensity));
  texts.push_back(GetText(text_key::kFabricCountDensity, std::to_string(fabric_count_x)));
  // Indices 2 to 8 are the upper limits 8 to 14, and indices 9 to 15 the single densities below,
  // so n = 10 is stored as 4 or 11.
  for (int n = 8; n <= 14; ++n) texts.push_back(GetText(text_key::kDensityUpTo, std::to_string(n)));
  for (int n = 8; n <= 14; ++n) texts.push_back(GetText(text_key::kDensityOnly, std::to_string(n)));
  return texts;
}

std::vector<std::string> LastPageMinimumTexts(int pattern_width, int pattern_height,
                                              int fabric_count_x) {
  std::vector<std::string> texts;
  for (int n : {1, 2, 5, 10, 15}) {
    texts.push_back(GetText(text_key::kLeastStitches, std::to_string(n)));
  }
  // The smaller side names itself: rows of the height, columns of the width.
  const bool by_height = pattern_height < pattern_width;
  const int side = by_height ? pattern_height : pattern_width;
  const auto key = by_height ? text_key::kLeastPercentOfHeight : text_key::kLeastPercentOfWidth;
  for (int p : {10, 20, 25, 33}) {
    // Rounded to the nearest stitch: 10 percent of 52 gives 5.2 and so 5; 10 percent of 4 rounds
    // to 0 and is raised to 1.
    const int count = std::max(1, static_cast<int>(std::floor(p * 0.01 * side + 0.5)));
    texts.push_back(GetText(key, std::to_string(p), std::to_string(count)));
  }
  // For a fabric count of 14 the numbers put in are 1": 14 and 2": 28.
  for (int n : {1, 2}) {
    texts.push_back(GetText(text_key::kLeastStitches, std::to_string(n) + "\": " +
                                                          std::to_string(n * fabric_count_x)));
  }
  return texts;
}

std::vector<std::string> PrintMarginTexts() {
  constexpr std::array<double, 7> kInches = {0.25, 1 / 2.54, 0.5, 0.59, 0.75, 2 / 2.54, 1.0};
  std::vector<std::string> texts;
  for (double v : kInches) texts.push_back(MarginText(v));
  return texts;
}

std::vector<std::string> NotebookMarginTexts() {
  std::vector<std::string> texts{GetText(text_key::kNoNotebookMargin)};
  // Gives indices 1 and 2 for the left, 3 and 4 for the top.
  for (auto side : {text_key::kNotebookLeft, text_key::kNotebookTop}) {
    texts.push_back("+" + GetText(text_key::kPrintMarginEntry, "0.5", "1.27") + " " + GetText(side));
    texts.push_back("+" + GetText(text_key::kPrintMarginEntry, "1", "2.54") + " " + GetText(side));
  }
  return texts;
}
