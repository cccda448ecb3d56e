/*
 * Feeds the planner from the printer, the margins, the pattern and the settings, and turns its
 * plan into the texts of the list and its notes. FillPageCountList also writes the plan's choices
 * back to the settings CurrentPlannerInputs reads, so the next call starts from the relaxed
 * choices, not from those first picked.
 */
#include "printing/page_count_list.h"

#include "base/utf8_characters.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/printer_backend.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"
#include "services/work_lists.h"

namespace {

// Goes by whole UTF-8 characters, because lowering single bytes would miss or damage letters of
// several bytes.
std::string LowerCaseText(std::string_view text) {
  std::string lower;
  for (std::string_view c : SplitCharacters(text)) lower += LowerCharacter(c);
  return lower;
}

// A choice outside the list gives an empty text, so the note is still written, only without a name
// in it.
std::string ListText(const std::vector<std::string>& texts, int choice) {
  if (choice < 0 || choice >= static_cast<int>(texts.size())) return {};
  return LowerCaseText(texts[static_cast<std::size_t>(choice)]);
}

}  // namespace

PlannerInputs CurrentPlannerInputs() {
  PrinterBackend& printer = Printers();
  const PrintPageState& page = PrintPage();
  const MainWindowState& main = MainState();
  PlannerInputs in;
  // The pixel sizes come from two devices: the printer's own and the screen's from the main
  // window. UsableInches needs them in this order.
  in.UsableWidthInches = UsableInches(printer.PageWidthTwips(), page.LeftMarginTwips, page.MarginTwips,
                                      printer.TwipsPerPixelX(), main.TwipsPerPixelX);
  in.UsableHeightInches = UsableInches(printer.PageHeightTwips(), page.TopMarginTwips, page.MarginTwips,
                                       printer.TwipsPerPixelY(), main.TwipsPerPixelY);
  in.PatternWidth = Pattern().PatternWidth;
  in.PatternHeight = Pattern().PatternHeight;
  in.FabricCountX = Pattern().FabricCountX;
  in.PrintSpi = Setting().PrintSpi;
  in.PrintMin = Setting().PrintMin;
  return in;
}

PageCountList FillPageCountList(const std::vector<std::string>& range_texts,
                                const std::vector<std::string>& minimum_texts) {
  const PagePlan plan = PlanPageCounts(CurrentPlannerInputs());
  // Stored before the entries are looked at, so the lowered choices remain even when no density
  // fits.
  Setting().PrintSpi = static_cast<std::int16_t>(plan.PrintSpi);
  Setting().PrintMin = static_cast<std::int16_t>(plan.PrintMin);

  // This list is shared, so lines left from an earlier use are cleared first. It must be complete
  // before the message below is shown.
  std::vector<std::string>& notes = WorkLists().PlainWorkList;
  notes.clear();
  for (const PlannerNote& note : plan.Notes) {
    switch (note.Line) {
      case PlannerNote::Kind::kRangeHeader:
        notes.push_back(GetText(text_key::kPlannerRangeNote, ListText(range_texts, note.Choice)));
        break;
      case PlannerNote::Kind::kMinimumGivenUp:
        notes.push_back(GetText(text_key::kPlannerMinimumNote, ListText(minimum_texts, note.Choice)));
        break;
      case PlannerNote::Kind::kEmpty: notes.emplace_back(); break;
    }
  }

  PageCountList list;
  for (const PageCountEntry& entry : plan.Entries) {
    list.Entries.push_back({GetText(text_key::kPageCountEntry, std::to_string(entry.Pages),
                                    std::to_string(entry.Density), DensityPerCentimetre(entry.Density)),
                            entry.Density, entry.Pages});
  }
  // Nothing fits: Selected stays -1, RelaxedLast stays kNone and no message appears, even though
  // choices were lowered on the way.
  if (list.Entries.empty()) return list;
  // The planner puts the fewest pages first, so this selects the shortest printout.
  list.Selected = 0;
  list.RelaxedLast = plan.RelaxedLast;
  if (plan.RelaxedLast != RelaxedList::kNone) ShowMessage(message_code::kPageNotes);
  return list;
}
