#include "commands/print_panel.h"

PrintPanelState& PrintPanel() {
  static PrintPanelState state;
  return state;
}

bool PrintPanelMayToggle() { return true; }
void FillPrintPanel(CommandWindow&, PrintPanelView&) {}
void PrintListClick(CommandWindow&, PrintPanelView&, PrintList, int) {}
void SelectPrintList(CommandWindow&, PrintPanelView&, PrintList, int) {}
void RefillPageCounts(PrintPanelView&) {}
void PrintBoxClick(PrintPanelView&, int, bool) {}
void PrintLabelClick(PrintPanelView&, int) {}
void PrintBoxFocus(PrintPanelView&, int, bool) {}
void PrintPanelClick(CommandWindow&) {}
