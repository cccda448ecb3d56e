/*
 * Runs one button's command per call: RunSmallCommand picks the handler by index, and the handler
 * works through the window and the shared state objects. The commands that ask something show
 * their dialog first and then read the answer from Dialog(), before they touch the pattern or the
 * folder. Changes to the design go to the pattern model and are then drawn again through the
 * loader window or the palette page. Many handlers end by moving the pointer back to their button,
 * also when nothing was changed.
 */
#include "commands/small_commands.h"

#include "commands/command_state.h"
#include "commands/command_window.h"
#include "commands/export_panel.h"
#include "commands/machine_design_turns.h"
#include "commands/view_command_checks.h"
#include "drawing/colour_key.h"
#include "model/export_state.h"
#include "drawing/sewing_state.h"
#include "formats/loader_ports.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/busy_cursor.h"
#include "services/dialog_state.h"
#include "services/favorite_folders.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"
#include "services/update_check.h"

namespace {

namespace ci = command_index;

void Information(CommandWindow& window) {
  // Read before the sequence runs, so that the pointer follows the mode the command started in
  // even if the flag changes meanwhile.
  const bool silent = UpdateCheck().SilentUpdateCheck;
  // The page opens through the desktop's viewer; with no page for the
  // language nor an English one nothing opens.
  if (RunUpdateSequence() == UpdateOutcome::kHelpAsked) {
    const std::string page = GetHelpFilePath();
    if (!page.empty()) window.OpenHelpFile(page);
  }
  if (!silent) window.MovePointerToButton(ci::kInformation);
}

// A second click while the first one's drawing runs only clears the flag:
// the drawing then finishes at once and both clicks restore the hints.
void Sew(CommandWindow& window) {
  // A reference to the shared flag, because the drawing started below reads it too:
  // DrawPatternLayers turns the picture's redrawing on for a machine path while it is true.
  bool& running = Sewing().SewingRunning;
  running = !running;
  if (running) {
    window.SetButtonCaption(ci::kSew, GetText(text_key::kSewStopCaption));
    window.SetPreviewHints("", false);
    LoaderWindow().ShowLoadedPattern();
    // Needed when the drawing ran to its end: with the flag still set, the next click would count
    // as a stop and start nothing.
    running = false;
  }
  window.SetPreviewHints(" " + GetText(text_key::kPreviewToolTip) + " ", true);
  window.SetButtonCaption(ci::kSew, GetText(text_key::kSewCaption));
}

void Turn(CommandWindow& window, std::int16_t index) {
  if (TurnMachineDesign(Pattern(), index)) LoaderWindow().ShowLoadedPattern();
  window.MovePointerToButton(index);
}

// The palette entry of the selected row of the palette page; 0 when the
// row is outside the colour key.
int SelectedPaletteEntry() {
  const auto& legend = ColorKey().LegendList;
  // The page's first position shifts the row into the whole key: 20 and row 3 give element 23. The
  // key counts from 1, so Count() itself is still a valid element and 0 is not.
  const int element = ExportRun().PalettePageFirst + Commands().PaletteSelectedRow;
  if (element < 1 || element > legend.Count()) return 0;
  return legend[element];
}

void SymbolFont(CommandWindow& window) {
  SetBusyCursor(true);
  window.ShowCommandDialog(ci::kSymbolFont);
  SetBusyCursor(false);
  const int answer = Dialog().DialogResult;
  const std::string font = Dialog().DialogResultText;
  // Answer 1 needs the selected entry, and a 0 from SelectedPaletteEntry then changes nothing;
  // answer 2 ignores the selection.
  ApplySymbolFontChoice(Pattern(), answer, font, SelectedPaletteEntry());
  if (answer != 0) {
    window.SelectSymbolFont(font);
    Commands().PaletteChangesPending = true;
    window.DrawPalettePage(true);
  }
  window.MovePointerToButton(ci::kSymbolFont);
}

void FavoriteFolderCommand(CommandWindow& window) {
  window.ShowCommandDialog(ci::kFavoriteFolders);
  window.MovePointerToButton(ci::kFavoriteFolders);
  const int answer = Dialog().DialogResult;
  if (answer == 0) return;
  const int slot = answer - 2;  // button 1 the samples folder (-1), 2 the exports (0)
  // The shared result now holds the slot instead of the button number: button 3 leaves 1 here.
  Dialog().DialogResult = static_cast<std::int16_t>(slot);
  // Checked before the number reaches Slot() or the removal below.
  if (slot < -1 || slot > kLastUserSlot) return;
  const std::string folder = FavoriteFolders().Slot(slot).Path;
  // Choosing the folder already in use ends here, before the check for files, so it is neither
  // listed again nor taken to the removal.
  if (folder == Setting().ReadPath) return;
  if (FolderHoldsAFile(folder)) {
    window.ShowFolder(folder);
  } else {
    // A folder that is gone, unreadable or without a regular file is handed over for removal
    // instead of being shown.
    ManageFavoriteFolders(kFavoritesRemove, static_cast<std::int16_t>(slot));
    window.MovePointerToButton(ci::kFavoriteFolders);
  }
}

void PreviousFolder(CommandWindow& window) {
  std::string& previous = MainState().PreviousFolder;
  if (previous.empty()) {
    window.BrowseExtractedArchive();
    return;
  }
  // The copy must come before clear(): previous refers to the stored string itself, so clearing
  // first would leave ReadPath empty. Once cleared, the next call takes the archive branch above,
  // unless a folder has been remembered again.
  Setting().ReadPath = previous;
  previous.clear();
  window.LeaveArchive(Setting().ReadPath, MainState().BrowsedArchivePath);
}

void OpenDocument(CommandWindow& window) {
  const std::string& path = Pattern().EmbeddedPdfPath;
  if (path.empty()) {
    ShowMessage(message_code::kNoViewerPdf);
  } else if (IsOpenableDocument(path, MainState().InstanceTempFolder)) {
    SetBusyCursor(true);
    window.OpenDocument(path);
    SetBusyCursor(false);
  }
  window.MovePointerToButton(ci::kOpenDocument);
}

}  // namespace

bool RunSmallCommand(CommandWindow& window, std::int16_t index) {
  switch (index) {
    case ci::kInformation:
      Information(window);
      return true;
    case ci::kLogoPicture:
      SetBusyCursor(true);
      window.ShowCommandDialog(ci::kLogoPicture);
      SetBusyCursor(false);
      window.MovePointerToButton(ci::kLogoPicture);
      return true;
    case ci::kPreviousFolder:
      PreviousFolder(window);
      return true;
    case ci::kSymbolFont:
      SymbolFont(window);
      return true;
    case ci::kFavoriteFolders:
      FavoriteFolderCommand(window);
      return true;
    case ci::kSew:
      Sew(window);
      return true;
    // The index tells TurnMachineDesign which turn is meant and also names the button the pointer
    // returns to.
    case 21: case 22: case 23: case 24:
      Turn(window, index);
      return true;
    case ci::kOpenDocument:
      OpenDocument(window);
      return true;
    case ci::kCrossShape:
      // The dialog stores the choice itself; a user shape that failed to
      // load reset EmbStyle, which the shape list then shows.
      window.ShowCommandDialog(ci::kCrossShape);
      // Without an export view this step is skipped, while the choice the dialog stored stands.
      if (ExportPanelView* view = window.ExportView()) CrossShapeDialogClosed(window, *view);
      window.MovePointerToButton(ci::kCrossShape);
      return true;
    case ci::kExpandFolders:
      // Flipped first, so that the new layout can go by the new value.
      Setting().ExpFoldr = !Setting().ExpFoldr;
      window.LayOutAgain();
      return true;
    default:
      return false;
  }
}
