#pragma once
// The print panel (side panel 5): the printer, paper, orientation, density,
// last-page minimum, margin and notebook lists and the content boxes, filled
// each time the panel opens, and their handlers, each storing its choice in
// the settings or on the printer object at once and refilling the page
// counts. The controls are reached through PrintPanelView, the window
// through CommandWindow.
#include <array>
#include <vector>

#include "commands/print_panel_view.h"
#include "printing/page_count_list.h"

class CommandWindow;

// What the panel shows now; the handlers read their lists' choices from
// here (a user's choice is passed to its handler, which records it first).
struct PrintPanelState {
  std::array<std::vector<PlainListEntry>, kPrintListCount> Entries;
  std::array<int, kPrintListCount> Selected{-1, -1, -1, -1, -1, -1, -1, -1};
  // The page-count entries with their page counts (the texts may be
  // translated into another order of words).
  std::vector<PageCountListEntry> PageCounts;
  std::array<bool, kPrintBoxCount> Checked{};
  // False: the box is disabled and its label dimmed.
  std::array<bool, kPrintBoxCount> Enabled{true, true, true, true, true, true, true, true};
  // A PixelHobby board is loaded: the chart options do not apply.
  bool Board = false;
};
PrintPanelState& PrintPanel();

// The Print button's gate: without an installed printer, message 3 and
// false (the panel neither opens nor closes).
bool PrintPanelMayToggle();

// The panel's own work when it opens, after its width was kept: margins,
// the options caption, every list and box from the settings and the
// printer, the board's dimmed controls, then the printer list's handler.
void FillPrintPanel(CommandWindow& window, PrintPanelView& view);

// An entry chosen in a list (the user's choice, or the logic's own where a
// handler runs): stored and applied as the list's handler does. Handlers
// that are ignored while EventsMuted return at once then.
void PrintListClick(CommandWindow& window, PrintPanelView& view, PrintList list, int index);
// Sets a list's choice from code and raises its handler, as setting the
// list index of the control does.
void SelectPrintList(CommandWindow& window, PrintPanelView& view, PrintList list, int index);

// Make the chosen printer current, plan the page counts into cD5Pag, then
// make it current again; a relaxed density range or minimum is reselected
// with events muted and the pointer goes to its list.
void RefillPageCounts(PrintPanelView& view);

// cD5Opt_Click: box index now ticked or not; eD5Opt_Click: the label toggles
// its box and gives it the focus unless dimmed; the focus cue of a box.
void PrintBoxClick(PrintPanelView& view, int index, bool ticked);
void PrintLabelClick(PrintPanelView& view, int index);
void PrintBoxFocus(PrintPanelView& view, int index, bool focused);
// A click on the panel's free surface: the focus to Print (cBtn(9)).
void PrintPanelClick(CommandWindow& window);
