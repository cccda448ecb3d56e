/*
 * Finds the stitch densities at which a pattern prints on ever fewer pages without leaving too
 * narrow a strip on the last one. PlanPageCounts runs Pass for the current range and minimum and,
 * while that yields nothing, lowers one choice by a step and tries again. It works only on the
 * values passed in and keeps no state between calls.
 */
#include "printing/page_count_planner.h"

#include <algorithm>
#include <cmath>

#include "base/text_fields.h"

namespace {

// Also a limit: a density needing 999 pages or more is never listed.
constexpr std::int64_t kNoPlanYet = 999;

// Division rounded up: 250 cells at 100 a page give 349 / 100 = 3 pages.
std::int64_t PagesFor(int cells, std::int64_t per_page) { return (cells + per_page - 1) / per_page; }

// Cells of the last page: the remainder, or a full page when there is none.
std::int64_t LastPageCells(int cells, std::int64_t per_page) {
  const std::int64_t rest = cells % per_page;
  return rest > 0 ? rest : per_page;
}

std::vector<PlannerNote> Header(int print_spi) {
  return {{PlannerNote::Kind::kRangeHeader, print_spi}, {PlannerNote::Kind::kEmpty, 0}};
}

// One pass over the densities of the current choices.
std::vector<PageCountEntry> Pass(const PlannerInputs& in, int print_spi, int print_min) {
  int first = 0, last = 0;
  DensityRange(print_spi, in.FabricCountX, first, last);
  const int minimum = LastPageMinimum(print_min, in.PatternWidth, in.PatternHeight, in.FabricCountX);
  std::vector<PageCountEntry> entries;
  std::int64_t best = kNoPlanYet;
  // Densities rise, and one is kept only if it needs fewer pages than the best so far, so each
  // page count appears once, at its lowest density. For 250 by 100 cells on 7.5 by 10 inches,
  // density 10 needs 4 pages, 11 also 4 and is left out, 12 needs 3 and goes to the front.
  for (int d = first;; ++d) {
    const auto across = static_cast<std::int64_t>(std::floor(static_cast<float>(d) * in.UsableWidthInches));
    const auto down = static_cast<std::int64_t>(std::floor(static_cast<float>(d) * in.UsableHeightInches));
    // A page too small for one cell, or margins that use it up, would otherwise lead to a division
    // by zero or a negative count.
    if (across >= 1 && down >= 1) {
      const std::int64_t total = PagesFor(in.PatternWidth, across) * PagesFor(in.PatternHeight, down);
      if (LastPageCells(in.PatternWidth, across) >= minimum && total < best &&
          LastPageCells(in.PatternHeight, down) >= minimum) {
        // Lowered only when the minimum holds both ways, so a rejected density does not block a
        // later one with the same total.
        best = total;
        entries.insert(entries.begin(), {static_cast<std::int32_t>(total), d});
      }
    }
    // One page cannot be improved on. The test stands after the body, so a range of a single
    // density is still tried.
    if (best == 1 || d >= last) break;
  }
  return entries;
}

}  // namespace

float UsableInches(float page_twips, float near_margin_twips, float far_margin_twips, float printer_twips_per_pixel,
                   float screen_twips_per_pixel) {
  return (page_twips - near_margin_twips - far_margin_twips - 720 -
          (288 / screen_twips_per_pixel + 1) * printer_twips_per_pixel) /
         1440;
}

// Choice 2 gives 3 to 8 and choice 8 gives 3 to 14, while 9 to 15 fix one density from 8 to 14.
// Any other value, 0 included, opens the widest range, which is where relaxing ends.
void DensityRange(int print_spi, int fabric_count, int& first, int& last) {
  if (print_spi == 1) {
    first = last = fabric_count;
  } else if (print_spi >= 2 && print_spi <= 8) {
    first = 3;
    last = print_spi + 6;
  } else if (print_spi >= 9 && print_spi <= 15) {
    first = last = print_spi - 1;
  } else {
    first = 3;
    last = 999;
  }
}

int LastPageMinimum(int print_min, int width, int height, int fabric_count) {
  const double shorter = std::min(width, height);
  // Rounds to the nearest cell but never below 1: a tenth of 58 gives 6, a tenth of 4 gives 1.
  auto share = [&](double factor) { return std::max(1, static_cast<int>(std::floor(shorter * factor + 0.5))); };
  switch (print_min) {
    case 1: return 2;
    case 2: return 5;
    case 3: return 10;
    case 4: return 15;
    case 5: return share(0.1);
    case 6: return share(0.2);
    case 7: return share(0.25);
    case 8: return share(0.33);
    case 9: return fabric_count;
    case 10: return 2 * fabric_count;
    default: return 0;
  }
}

PagePlan PlanPageCounts(const PlannerInputs& in) {
  PagePlan plan;
  plan.PrintSpi = in.PrintSpi;
  plan.PrintMin = in.PrintMin;
  plan.Notes = Header(plan.PrintSpi);
  // The minimum is given up completely before the range is touched, and it is not restored
  // afterwards. From range 9 and minimum 2 the tries are 9/2, 9/1, 9/0, 8/0 and so on down to 0/0.
  // Each round lowers one choice, so the loop ends.
  for (;;) {
    plan.Entries = Pass(in, plan.PrintSpi, plan.PrintMin);
    if (!plan.Entries.empty()) return plan;
    if (plan.PrintMin > 0) {
      plan.Notes.push_back({PlannerNote::Kind::kMinimumGivenUp, plan.PrintMin});
      --plan.PrintMin;
      plan.RelaxedLast = RelaxedList::kMinimum;
    } else if (plan.PrintSpi > 0) {
      --plan.PrintSpi;
      plan.Notes = Header(plan.PrintSpi);
      plan.RelaxedLast = RelaxedList::kRange;
    } else {
      return plan;
    }
  }
}

std::string DensityPerCentimetre(int stitches_per_inch) {
  // Rounds to whole tenths before formatting: 14 per inch is 140 / 2.54 = 55.1, so 55 tenths, or
  // 5.5.
  const double tenths = std::floor(stitches_per_inch * 10 / 2.54 + 0.5);
  return FormatRounded(static_cast<float>(tenths * 0.1), 1);
}
