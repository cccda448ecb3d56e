/*
 * Fills the print panel's lists and boxes from the settings and the printer, and turns choices
 * made there into settings, printer changes and fresh page counts. A choice made from code goes
 * through SelectPrintList, which shows it and then calls PrintListClick; a user's choice enters at
 * PrintListClick directly. Apart from the page-count choice, the list handlers lead to
 * RefillPageCounts, which plans from the density and minimum texts, so those two lists must be
 * filled before it runs. PrintPanelState mirrors what the view shows and is what the handlers read
 * back. EventsMuted lets the panel be filled without several of the handlers acting.
 */
#include "commands/print_panel.h"

#include <string>

#include "commands/command_window.h"
#include "commands/print_content.h"
#include "commands/print_panel_lists.h"
#include "formats/format_families.h"
#include "model/events_muted.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/print_margins.h"
#include "printing/printer_backend.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

constexpr int kPrintButton = 9;
constexpr int kOptionsButton = 10;
// Must match the entry count of DensityRangeTexts: 1 + 1 + 7 + 7 = 16. A larger number would let
// through a stored choice past the end of the list, a smaller one would reset valid choices to 0.
constexpr int kDensityChoices = 16;
// Likewise for LastPageMinimumTexts: 5 counts, 4 percentages and 2 inch entries.
constexpr int kMinimumChoices = 11;
constexpr int kNotebookChoices = 5;

// The headings eD5Lgd(4..8), the lists and the boxes that do not apply to a
// PixelHobby board.
constexpr int kChartHeadings[] = {4, 5, 6, 7, 8};
constexpr PrintList kChartLists[] = {PrintList::kDensity, PrintList::kMinimum, PrintList::kPageCount,
                                     PrintList::kMargin, PrintList::kNotebook};
constexpr int kChartBoxes[] = {2, 3, 6, 7};

// The enum value is the index into Entries and Selected, so PrintList has to stay numbered from 0
// without gaps.
std::size_t ListAt(PrintList list) { return static_cast<std::size_t>(list); }
bool ValidBox(int index) { return index >= 0 && index < kPrintBoxCount; }

std::vector<PlainListEntry> Entries(const std::vector<std::string>& texts) {
  std::vector<PlainListEntry> entries;
  for (const std::string& text : texts) entries.push_back({text, 0});
  return entries;
}

std::vector<std::string> Texts(PrintList list) {
  std::vector<std::string> texts;
  for (const PlainListEntry& entry : PrintPanel().Entries[ListAt(list)]) texts.push_back(entry.Text);
  return texts;
}

void SetPrintEntries(PrintPanelView& view, PrintList list, std::vector<PlainListEntry> entries) {
  PrintPanelState& panel = PrintPanel();
  view.SetListEntries(list, entries);
  panel.Entries[ListAt(list)] = std::move(entries);
  // New entries void the old choice, so whoever fills a list must select in it afterwards.
  panel.Selected[ListAt(list)] = -1;
}

// Shows a choice without raising the list's handler.
void ShowChoice(PrintPanelView& view, PrintList list, int index) {
  PrintPanelState& panel = PrintPanel();
  if (index < 0 || static_cast<std::size_t>(index) >= panel.Entries[ListAt(list)].size()) index = -1;
  view.SelectListEntry(list, index);
  panel.Selected[ListAt(list)] = index;
}

// Falls back to 0 instead of the nearest bound: 16 with a count of 16 gives 0, not 15.
int Clamped(int value, int count) { return value >= 0 && value < count ? value : 0; }

// Runs one step on the printer; a printer that refuses is ignored, as the
// lists only offer what it accepted before.
template <typename F>
void IgnoringFailure(F step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// A margin below what the printer table sets for the chosen printer: ask
// whether to raise it. The pointer goes back to the list clicked.
void CheckMargin(CommandWindow& window, PrintPanelView& view, PrintList clicked) {
  // An index into the margin list, whereas PrMargin counts from 1. With PrMargin 1 and a least
  // index of 2, 0 is below 2 and the question comes; a yes stores 3 and shows entry 2.
  const int least = GetPrinterMinMargin();
  if (Setting().PrMargin - 1 >= least) return;
  const int answer = AskQuestion(question_code::kRaiseMargin);
  view.PointAtList(clicked);
  if (answer != kAnswerYes) return;
  // After a printer change the margin list's own handler has to run, to store the margin, set up
  // the margins and refill the page counts. Its nested CheckMargin then finds the margin at the
  // least value and asks nothing.
  if (clicked == PrintList::kPrinter) {
    SelectPrintList(window, view, PrintList::kMargin, least);
    return;
  }
  // From the margin list the value is just stored and shown, because the handler that called goes
  // on to set up the margins and refill the counts.
  Muted([&] {
    Setting().PrMargin = static_cast<std::int16_t>(least + 1);
    ShowChoice(view, PrintList::kMargin, least);
  });
}

void PrinterClick(CommandWindow& window, PrintPanelView& view, int index) {
  PrintPanelState& panel = PrintPanel();
  const std::vector<PlainListEntry>& printers = panel.Entries[ListAt(PrintList::kPrinter)];
  if (index < 0 || static_cast<std::size_t>(index) >= printers.size()) return;
  const PlainListEntry chosen = printers[static_cast<std::size_t>(index)];
  PrintPage().PrinterIndex = static_cast<std::int16_t>(chosen.ItemData);
  Setting().PrintDev = chosen.Text;
  PrinterList().Selected = index;
  SelectChosenPrinter();
  const PlainList sizes = FillPaperSizeList();
  SetPrintEntries(view, PrintList::kPaperSize, sizes.Entries);
  // Paper comes before orientation, and both handlers refill the page counts, so the last refill
  // sees the new printer with both in place.
  SelectPrintList(window, view, PrintList::kPaperSize, sizes.Selected);
  SelectChosenPrinter();
  // The printer counts orientation from 1 and the list from 0, so orientation 2 shows entry 1.
  SelectPrintList(window, view, PrintList::kOrientation, Printers().Orientation() - 1);
  SelectChosenPrinter();
  CheckMargin(window, view, PrintList::kPrinter);
}

void ApplyContentTick(PrintPanelView& view, int index, bool ticked) {
  PrintPanelState& panel = PrintPanel();
  const PrintContentTick tick = ApplyPrintContentTick(Setting().PrintFlags, index, ticked, panel.Board);
  Setting().PrintFlags = tick.Flags;
  if (!tick.ChartReticked) return;
  Muted([&] {
    panel.Checked[0] = true;
    view.SetBoxChecked(0, true);
  });
}

void EnableChartControls(PrintPanelView& view, bool enabled) {
  PrintPanelState& panel = PrintPanel();
  for (int heading : kChartHeadings) view.SetHeadingEnabled(heading, enabled);
  for (PrintList list : kChartLists) view.SetListEnabled(list, enabled);
  for (int box : kChartBoxes) {
    // Kept here too, since PrintLabelClick reads it to refuse clicks on a dimmed label.
    panel.Enabled[static_cast<std::size_t>(box)] = enabled;
    view.SetBoxEnabled(box, enabled);
  }
}

}  // namespace

PrintPanelState& PrintPanel() {
  static PrintPanelState state;
  return state;
}

bool PrintPanelMayToggle() {
  if (Printers().PrinterCount() > 0) return true;
  ShowMessage(message_code::kNoPrinter);
  return false;
}

void FillPrintPanel(CommandWindow& window, PrintPanelView& view) {
  PrintPanelState& panel = PrintPanel();
  Settings& s = Setting();
  const PatternModel& pattern = Pattern();
  panel.Board = pattern.LoadedFormatFamily == family::kPixelHobby;
  SetupPrintMargins();
  window.SetButtonCaption(kOptionsButton, GetText(text_key::kPrintOptionsCaption));

  // While this is set, the printer, density, minimum and margin handlers return at once, so
  // selecting in those lists below only shows the stored choices.
  MainState().EventsMuted = true;
  // A value the settings file brought from outside the lists starts at the
  // first entry.
  s.PrintSpi = static_cast<std::int16_t>(Clamped(s.PrintSpi, kDensityChoices));
  s.PrintMin = static_cast<std::int16_t>(Clamped(s.PrintMin, kMinimumChoices));
  // PrMargin counts from 1, so 0 is as invalid as a value past the last entry; 4 stands for list
  // index 3, the 0.59 inch margin.
  if (s.PrMargin < 1 || s.PrMargin > kMarginChoiceCount) s.PrMargin = 4;
  s.PrExtMrg = static_cast<std::int16_t>(Clamped(s.PrExtMrg, kNotebookChoices));
  SetPrintEntries(view, PrintList::kOrientation, Entries(PrintOrientationTexts()));
  SetPrintEntries(view, PrintList::kDensity, Entries(DensityRangeTexts(pattern.FabricCountX)));
  SelectPrintList(window, view, PrintList::kDensity, s.PrintSpi);
  SetPrintEntries(view, PrintList::kMinimum,
             Entries(LastPageMinimumTexts(pattern.PatternWidth, pattern.PatternHeight, pattern.FabricCountX)));
  SelectPrintList(window, view, PrintList::kMinimum, s.PrintMin);

  const PlainList printers = FillPrinterList();
  SetPrintEntries(view, PrintList::kPrinter, printers.Entries);
  SelectPrintList(window, view, PrintList::kPrinter, printers.Selected);
  RefillPageCounts(view);

  s.PrintFlags = PrintFlagsOnOpening(s.PrintFlags, panel.Board);
  for (int i = 0; i < kPrintBoxCount; ++i) {
    const bool ticked = PrintContentBoxTicked(s.PrintFlags, i);
    panel.Checked[static_cast<std::size_t>(i)] = ticked;
    view.SetBoxChecked(i, ticked);
  }

  SetPrintEntries(view, PrintList::kMargin, Entries(PrintMarginTexts()));
  SelectPrintList(window, view, PrintList::kMargin, s.PrMargin - 1);
  SetPrintEntries(view, PrintList::kNotebook, Entries(NotebookMarginTexts()));
  SelectPrintList(window, view, PrintList::kNotebook, s.PrExtMrg);

  EnableChartControls(view, !panel.Board);
  window.SetFocusCuePanel(5);
  // Must be cleared before the printer handler is run below, which would otherwise return without
  // filling the paper sizes, setting the orientation or checking the margin.
  MainState().EventsMuted = false;
  PrintListClick(window, view, PrintList::kPrinter, PrintPanel().Selected[ListAt(PrintList::kPrinter)]);
  view.SetButtonEnabled(kStartPrintingButton, true);
}

void SelectPrintList(CommandWindow& window, PrintPanelView& view, PrintList list, int index) {
  ShowChoice(view, list, index);
  // Read back because ShowChoice turns an index outside the list into -1; the handler is then not
  // run and the stored setting stays.
  const int shown = PrintPanel().Selected[ListAt(list)];
  if (shown >= 0) PrintListClick(window, view, list, shown);
}

void PrintListClick(CommandWindow& window, PrintPanelView& view, PrintList list, int index) {
  PrintPanelState& panel = PrintPanel();
  const std::vector<PlainListEntry>& entries = panel.Entries[ListAt(list)];
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
  const bool muted = MainState().EventsMuted;
  Settings& s = Setting();
  // The paper size, orientation and notebook lists apply their choice even
  // while the panel fills itself.
  switch (list) {
    case PrintList::kPrinter:
      if (muted) return;
      panel.Selected[ListAt(list)] = index;
      PrinterClick(window, view, index);
      return;
    case PrintList::kPaperSize: {
      panel.Selected[ListAt(list)] = index;
      const int code = entries[static_cast<std::size_t>(index)].ItemData;
      // Guarded one by one, so that a refusal in one step does not keep the others or the refill
      // from running.
      IgnoringFailure([] { SelectChosenPrinter(); });
      IgnoringFailure([&] { Printers().SetPaperSize(code); });
      IgnoringFailure([] { SelectChosenPrinter(); });
      RefillPageCounts(view);
      return;
    }
    case PrintList::kOrientation:
      panel.Selected[ListAt(list)] = index;
      IgnoringFailure([] { SelectChosenPrinter(); });
      IgnoringFailure([&] { Printers().SetOrientation(index + 1); });
      IgnoringFailure([] { SelectChosenPrinter(); });
      RefillPageCounts(view);
      return;
    case PrintList::kDensity:
      if (muted) return;
      panel.Selected[ListAt(list)] = index;
      s.PrintSpi = static_cast<std::int16_t>(index);
      RefillPageCounts(view);
      return;
    case PrintList::kMinimum:
      if (muted) return;
      panel.Selected[ListAt(list)] = index;
      s.PrintMin = static_cast<std::int16_t>(index);
      RefillPageCounts(view);
      return;
    case PrintList::kPageCount:
      // No handler: the choice is only kept, for the print command to read.
      panel.Selected[ListAt(list)] = index;
      return;
    case PrintList::kMargin:
      if (muted) return;
      panel.Selected[ListAt(list)] = index;
      s.PrMargin = static_cast<std::int16_t>(index + 1);
      // May raise PrMargin, so it has to come before SetupPrintMargins and the refill.
      CheckMargin(window, view, PrintList::kMargin);
      SetupPrintMargins();
      RefillPageCounts(view);
      return;
    case PrintList::kNotebook:
      panel.Selected[ListAt(list)] = index;
      s.PrExtMrg = static_cast<std::int16_t>(index);
      SetupPrintMargins();
      RefillPageCounts(view);
      return;
  }
}

void RefillPageCounts(PrintPanelView& view) {
  PrintPanelState& panel = PrintPanel();
  SelectChosenPrinter();
  // Planning can change PrintSpi and PrintMin, which is why they are compared with the lists only
  // afterwards.
  const PageCountList pages = FillPageCountList(Texts(PrintList::kDensity), Texts(PrintList::kMinimum));
  std::vector<PlainListEntry> entries;
  for (const PageCountListEntry& entry : pages.Entries) entries.push_back({entry.Text, entry.Density});
  SetPrintEntries(view, PrintList::kPageCount, std::move(entries));
  ShowChoice(view, PrintList::kPageCount, pages.Selected);
  // Same order and length as the list entries, so one selected index serves both.
  panel.PageCounts = pages.Entries;
  // The planner gave up a density range or a minimum: the lists show the
  // choices it used, and the pointer goes to the one given up last.
  const Settings& s = Setting();
  Muted([&] {
    // ShowChoice instead of SelectPrintList, because the density and minimum handlers are
    // themselves callers of this function.
    if (panel.Selected[ListAt(PrintList::kDensity)] != s.PrintSpi) ShowChoice(view, PrintList::kDensity, s.PrintSpi);
    if (panel.Selected[ListAt(PrintList::kMinimum)] != s.PrintMin) ShowChoice(view, PrintList::kMinimum, s.PrintMin);
  });
  if (pages.RelaxedLast == RelaxedList::kRange) view.PointAtList(PrintList::kDensity);
  if (pages.RelaxedLast == RelaxedList::kMinimum) view.PointAtList(PrintList::kMinimum);
  SelectChosenPrinter();
}

void PrintBoxClick(PrintPanelView& view, int index, bool ticked) {
  if (!ValidBox(index)) return;
  // Recorded even while muted; the flags are changed only by unmuted clicks.
  PrintPanel().Checked[static_cast<std::size_t>(index)] = ticked;
  if (MainState().EventsMuted) return;
  ApplyContentTick(view, index, ticked);
}

void PrintLabelClick(PrintPanelView& view, int index) {
  if (!ValidBox(index)) return;
  PrintPanelState& panel = PrintPanel();
  // A dimmed label belongs to a disabled box, which cannot change.
  if (!panel.Enabled[static_cast<std::size_t>(index)]) return;
  const bool ticked = !panel.Checked[static_cast<std::size_t>(index)];
  // Setting the box raises no event, so the box handler is called by hand with the same value.
  view.SetBoxChecked(index, ticked);
  PrintBoxClick(view, index, ticked);
  view.FocusBox(index);
}

void PrintBoxFocus(PrintPanelView& view, int index, bool focused) {
  if (!ValidBox(index)) return;
  if (focused) {
    view.ShowBoxFocusCue(index);
  } else {
    view.ClearBoxFocusCue();
  }
}

void PrintPanelClick(CommandWindow& window) { window.FocusButton(kPrintButton); }
