#pragma once
// The page-count planner: for each stitch density (stitches per inch) that
// brings the page count of the chart down, one entry of the print panel's
// page-count list, given the usable part of the page, the range of densities
// to try (PrintSpi) and the least number of stitches the last page column and
// row must keep (PrintMin). When no density fits, the minimum and then the
// range are relaxed, step by step, and note lines say what was given up.
#include <cstdint>
#include <string>
#include <vector>

// The usable width or height of a page in inches: the page less its margins,
// 720 twips and the picture rim of the chart blocks (288 screen twips and one
// screen pixel, in printer pixels).
float UsableInches(float page_twips, float near_margin_twips, float far_margin_twips, float printer_twips_per_pixel,
                   float screen_twips_per_pixel);

struct PlannerInputs {
  float UsableWidthInches = 0;
  float UsableHeightInches = 0;
  int PatternWidth = 0;
  int PatternHeight = 0;
  int FabricCountX = 0;
  int PrintSpi = 0;  // 0..15
  int PrintMin = 0;  // 0..10
};

struct PageCountEntry {
  std::int32_t Pages = 0;
  int Density = 0;  // stitches per inch
};

// A note line: the header naming the range tried, an empty line, or a
// minimum given up.
struct PlannerNote {
  enum class Kind { kRangeHeader, kEmpty, kMinimumGivenUp };
  Kind Line = Kind::kEmpty;
  int Choice = 0;  // the range or the minimum choice
};

enum class RelaxedList { kNone, kMinimum, kRange };

struct PagePlan {
  std::vector<PageCountEntry> Entries;  // fewest pages first
  int PrintSpi = 0;  // the choices finally used
  int PrintMin = 0;
  std::vector<PlannerNote> Notes;
  RelaxedList RelaxedLast = RelaxedList::kNone;
};

// The densities of a range choice, first and last.
void DensityRange(int print_spi, int fabric_count, int& first, int& last);
// The least stitches of the last page column and row for a minimum choice.
int LastPageMinimum(int print_min, int width, int height, int fabric_count);

// Plans the list. A density at which not one stitch fits across or down is
// skipped, so margins that take the page give no entry instead of a division
// by zero.
PagePlan PlanPageCounts(const PlannerInputs& in);

// The density in stitches per centimetre to one decimal, with a point
// (14 -> "5.5").
std::string DensityPerCentimetre(int stitches_per_inch);
