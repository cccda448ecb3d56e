#pragma once
// The print panel's page-count list, filled by the planner for the chosen
// printer's page and the current margins, with the relaxed choices stored in
// the settings and the notes shown as message 8.
#include <cstdint>
#include <string>
#include <vector>

#include "printing/page_count_planner.h"

struct PageCountListEntry {
  std::string Text;  // text 0x5011: pages, stitches per inch, per centimetre
  int Density = 0;   // the item data
  std::int32_t Pages = 0;  // kept beside the text, which a translation may order otherwise
};

struct PageCountList {
  std::vector<PageCountListEntry> Entries;  // fewest pages first
  int Selected = -1;
  // The list whose choice was lowered last, for the pointer to go to.
  RelaxedList RelaxedLast = RelaxedList::kNone;
};

// The planner's inputs from the current printer, the margins and the loaded
// pattern.
PlannerInputs CurrentPlannerInputs();

// Fills the list: PrintSpi and PrintMin take the choices finally used, the
// note lines go to PlainWorkList (the range list's text of the choice used,
// an empty line, the minimum list's text of each minimum given up, all in
// lower case) and, when a choice was relaxed and a density fits, message 8
// shows them. range_texts and minimum_texts are the entries of the panel's
// range (0..15) and minimum (0..10) lists.
PageCountList FillPageCountList(const std::vector<std::string>& range_texts,
                                const std::vector<std::string>& minimum_texts);
