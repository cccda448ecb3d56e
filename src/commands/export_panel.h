#pragma once
// The export panel (side panel 1): filled from the settings each time it
// opens, the format choice applied to its controls, and the handlers of its
// lists, check boxes, name box and destination lists, each storing its value
// in the program-wide setting at once. The controls are reached through
// ExportPanelView, the window through CommandWindow.
#include <array>
#include <string>
#include <vector>

#include "commands/export_codes.h"
#include "commands/export_panel_view.h"
#include "commands/format_choice.h"

class CommandWindow;

// What the panel shows now; the handlers read their lists' and boxes'
// values from here (a user's choice is passed to its handler, which records
// it first).
struct ExportPanelState {
  // The items of the format list by position, each with the largest side
  // and colour range of its format (what the information page of a refused
  // format shows).
  std::vector<ExportListItem> FormatItems;
  std::array<std::vector<std::string>, kExportListCount> Texts;
  std::array<int, kExportListCount> Selected{};
  std::array<bool, kExportListCount> ListEnabled{true, true, true, true, true, true, true};
  std::array<bool, kExportBoxCount> Checked{};
  // False: the label is dimmed; the stitch and logo options start dimmed.
  std::array<bool, kExportBoxCount> Enabled{true, true, true, true, false, true, true, false, false, true};
  // The position of the item whose limits or missing palette the
  // information page shows.
  int InfoPageItem = 0;
  // The name box as the last choice showed it: its text, and whether the
  // user may type there (KeepName off).
  std::string NameShown;
  bool NameEnabled = false;
};
ExportPanelState& ExportPanel();

// The item of the format list at a position; none (code 0) outside it.
ExportListItem ExportPanelItem(int position);

// The texts of the lists: the cell sizes for a pattern of width x height
// cells (x = 1..10 mm), and the repetitions of a stitch kind. A machine
// design (`design`) has no cells: its sides are tenths of a millimetre, and
// its disabled list holds one entry, its own size.
std::vector<std::string> CellSizeTexts(int width, int height, bool design);
std::vector<std::string> PassesTexts(int list);

// The panel's own work when it opens: its form, the format list and its
// choice, the destination, every box and list from the settings.
void FillExportPanel(CommandWindow& window, ExportPanelView& view);
// After the panel slid in: an excluded destination is refused at once.
void ExportPanelShown(CommandWindow& window, ExportPanelView& view);

// Main.cD1Fmt_Click: the choice for the selected item, stored and shown.
// The user's choice passes its index; -1 keeps the selection.
FormatChoice ExportFormatClick(CommandWindow& window, ExportPanelView& view, int index = -1);
// A choice shown on the panel (also the export run's choices): the options
// that apply, the name box, Start export, the preview or the page why not.
void ShowExportChoice(CommandWindow& window, ExportPanelView& view, const FormatChoice& choice);

// The name box: gaining the focus selects its text; Enter and leaving it
// make its name (without a trailing number or a default name) FileName.
void NameBoxGotFocus(ExportPanelView& view);
void NameBoxCommit(CommandWindow& window, ExportPanelView& view);
// A run starts from what the panel shows, however it is started (a click,
// its Alt key, Return): a name typed into the box and not yet taken by
// Enter or by leaving the box is taken now, as leaving it would. False when
// the choice refuses the name taken (Start export is off then), so that no
// run starts, as none does when a click's leaving the box took it.
bool TakeTypedName(CommandWindow& window, ExportPanelView& view);

// The lists' handlers: an entry chosen.
void OverwriteClick(int index);
void CellSizeClick(int index);
void PassesClick(int kind, int index);
void ShapeClick(CommandWindow& window, ExportPanelView& view, int index);

// cD1Opt_Click: box index now checked or not; eD1Opt_Click: the label
// toggles its box and gives it the focus unless dimmed.
void ExportBoxClick(CommandWindow& window, ExportPanelView& view, int index, bool checked);
void ExportLabelClick(CommandWindow& window, ExportPanelView& view, int index);
void ExportBoxFocus(ExportPanelView& view, int index, bool focused);
// A click on the panel's free surface.
void ExportPanelClick(ExportPanelView& view);

// The destination: a folder chosen in the folder list, a volume in the
// drive list (one that cannot be listed brings the exports folder).
void DestinationFolderChange(CommandWindow& window, ExportPanelView& view, const std::string& folder);
void DestinationDriveChange(CommandWindow& window, ExportPanelView& view, const std::string& root);

// After the shape dialog: a user shape that failed to load reset EmbStyle,
// so the shape list and its Select button follow it again.
void CrossShapeDialogClosed(CommandWindow& window, ExportPanelView& view);
