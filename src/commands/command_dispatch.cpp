#include "commands/command_dispatch.h"

#include <array>
#include <cstdlib>

#include "base/path_helpers.h"
#include "commands/command_state.h"
#include "commands/command_window.h"
#include "commands/export_panel.h"
#include "commands/options_panel.h"
#include "commands/palette_editor.h"
#include "commands/palette_panel.h"
#include "commands/pattern_commands.h"
#include "commands/print_command.h"
#include "commands/print_panel.h"
#include "commands/output_target.h"
#include "commands/small_commands.h"
#include "drawing/chart_drawing.h"
#include "drawing/sewing_state.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/main_window_port.h"
#include "model/pattern_model.h"
#include "printing/print_run.h"
#include "services/event_sounds.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/status_line.h"
#include "services/status_line_port.h"
#include "services/text_keys.h"
#include "services/update_check.h"
#include "services/update_port.h"

namespace {

namespace ci = command_index;

constexpr int kRefusalCodes[] = {status::kQuitWaits, status::kQuitWaitsForEnd, status::kInputWaits,
                                 status::kInputWaitsForEnd};

bool IsRefusalText(const std::string& text) {
  for (int code : kRefusalCodes) {
    if (text == StatusText(code, "")) return true;
  }
  return false;
}

// The button that blinks while panel n (1..8) is open.
constexpr std::array<std::int16_t, 9> kBlinkButton{0, 2, 4, 8, 10, 9, 14, 0, 4};

std::string Caption(std::uint16_t key) { return GetText(key); }

// The head: opener captions, the blinking button.
void PanelHead(CommandWindow& window, int code) {
  namespace tk = text_key;
  CommandState& commands = Commands();
  const std::string close = Caption(tk::kCloseCaption);
  commands.ActivePanel = static_cast<std::int16_t>(std::abs(code));
  window.SetButtonCaption(2, code == -1 ? close : Caption(tk::kExportCaption));
  window.SetButtonCaption(4, code == -2 || code == -8 ? close : Caption(tk::kPaletteCaption));
  window.SetButtonCaption(8, code == -3 ? close : Caption(tk::kNotesCaption));
  window.SetButtonCaption(10, code == -4 ? close : Caption(tk::kOptionsCaption));
  window.SetButtonCaption(9, code == -5 ? close : Caption(tk::kPrintCaption));
  window.SetButtonCaption(14, code == -6 ? close : Caption(tk::kSearchCaption));
  if (commands.BlinkingButton != 0) {
    window.SetButtonUnderline(commands.BlinkingButton, false);
    commands.BlinkingButton = 0;
  }
  if (code < 0) commands.BlinkingButton = kBlinkButton[static_cast<std::size_t>(commands.ActivePanel)];
}

void PanelTail(CommandWindow& window, int panel_to_open) {
  const bool versions = Setting().Versions;
  if (panel_to_open == 0) window.SetBrowsingPageVisible(true, versions);
  window.SlideInPanel(panel_to_open);
  if (panel_to_open != 0) window.SetBrowsingPageVisible(false, versions);
}

// A panel command: opens panel n when it is hidden, closes it when shown.
void RunPanelCommand(CommandWindow& window, std::int16_t index, int panel) {
  const bool visible = window.PanelVisible(panel);
  const int code = visible ? 0 : -panel;
  std::int16_t target = 0;
  if (index == ci::kPrint && !visible) target = 1;
  if (index == ci::kOptions && Commands().ActivePanel == kPrintPanel) target = 1;
  SetOutputTarget(target);
  PanelHead(window, code);
  const int panel_to_open = visible ? 0 : panel;
  RestorePreviewPlacement(window);
  if (!visible) {
    // The panel keeps the width it had; the update panel is always wide.
    bool wide = panel == 7 || window.PanelWidth(panel) != kNarrowPanelWidth;
    // The print set of the options panel always opens narrow.
    if (panel == kOptionsPanel && MainState().OutputTarget == 1) wide = false;
    // The palette panels: their page state before the widening draws it.
    if (panel == kPalettePanel) PreparePalettePanel(Pattern());
    if (panel == kEditorPanel) PreparePaletteEditor();
    window.SetPanelWide(wide ? panel : -panel);
    // The palette pages copy the background themselves, under their drawing.
    if (panel != kPalettePanel && panel != kEditorPanel) window.CopyPanelBackground(panel);
    if (panel == kEditorPanel) {
      if (PaletteEditorView* view = window.EditorView()) FillPaletteEditor(window, *view, Pattern());
    }
    if (panel == kOptionsPanel) {
      if (OptionsPanelView* view = window.OptionsView()) FillOptionsPanel(window, *view);
    }
    if (panel == kSearchPanel) window.FillSearchPanel();
    if (panel == kPrintPanel) {
      if (PrintPanelView* view = window.PrintView()) FillPrintPanel(window, *view);
    }
    // The export panel fills itself from the settings.
    if (panel == kExportPanel) {
      if (ExportPanelView* view = window.ExportView()) FillExportPanel(window, *view);
    }
    if (index == ci::kNotes) window.SetNotesText(Pattern().PatternInfoText);
    if (index == ci::kUpdatePanel) {
      UpdatePanel().ShowProgressLine(GetText(kDownloadProgressKey, UpdateCheck().UpdateVersionText, "0", "0"));
    }
    if (panel != 7) window.SetFocusCuePanel(panel);
  }
  if (panel == kEditorPanel && visible) ClosePaletteEditor(window);
  PanelTail(window, panel_to_open);
  if (panel == kPalettePanel) FinishPalettePanel(window, !visible);
  // The keys typed after its opener go on in the panel, from its first
  // control (the editor's go to Palette, which closes it; the update panel
  // takes none). A message shown next points at what it is about.
  if (panel_to_open != 0 && panel_to_open != kEditorPanel && index != ci::kUpdatePanel)
    window.FocusPanel(panel_to_open);
  if (panel == kEditorPanel) window.MovePointerToButton(ci::kPalette);
  if (panel == kSearchPanel && !visible) window.CheckSearchRoots();
  // Once slid in, the export panel refuses an excluded destination.
  if (panel_to_open == kExportPanel) {
    if (ExportPanelView* view = window.ExportView()) ExportPanelShown(window, *view);
  }
  if (index == ci::kUpdatePanel) {
    for (std::int16_t button : kButtonsHiddenByUpdate) window.SetButtonVisible(button, visible);
  }
  // Over an information page (an export run may end on one) the pattern
  // commands are off but the opener of the panel now open.
  if (!MainState().PatternDisplayed) {
    EnablePatternCommands(Pattern(), false, [](int command, bool on) { MainWindow().SetCommandEnabled(command, on); });
  }
}

}  // namespace

bool RunHoldsTheWindow() {
  const MainWindowState& main = MainState();
  return Sewing().SewingRunning || main.SearchRunning || main.BrowserArchiveToolRuns || main.ShownFileReadRuns ||
         ExportRun().ExportRunning || PrintRunning();
}

int StopOfTheRun() {
  if (ExportRun().ExportRunning) return ExportRun().LastItemInHand ? -1 : ci::kStartExport;
  if (MainState().SearchRunning) return ci::kStartSearch;
  if (Sewing().SewingRunning) return ci::kSew;
  return -1;
}

bool RefusedForRun(RefusedInput input) {
  if (!RunHoldsTheWindow()) return false;
  // The browser's extraction has no button: Escape stops it.
  const bool stoppable = StopOfTheRun() >= 0 || MainState().BrowserExtractionRuns;
  int code = stoppable ? status::kInputWaits : status::kInputWaitsForEnd;
  if (input == RefusedInput::kQuit) code = stoppable ? status::kQuitWaits : status::kQuitWaitsForEnd;
  CommandState& commands = Commands();
  // What the line showed before the first word; the run's later texts wait
  // behind it.
  if (StatusLinePort* line = StatusLine(); line != nullptr && !IsRefusalText(line->ShownStatusText()))
    commands.StatusBeforeRunRefusal = line->ShownStatusText();
  commands.RunRefusalShown = true;
  // The word only: the run turns the event loop itself.
  ShowStatusNow(code);
  return true;
}

bool KeptBehindRunRefusal(const std::string& text) {
  CommandState& commands = Commands();
  if (!commands.RunRefusalShown || !RunHoldsTheWindow() || IsRefusalText(text)) return false;
  commands.StatusBeforeRunRefusal = text;
  return true;
}

void KeepControlsWithTheRuns() {
  const bool held = RunHoldsTheWindow();
  MainWindow().HoldControlsForRun(held, held ? StopOfTheRun() : -1);
  CommandState& commands = Commands();
  if (!commands.RunRefusalShown || held) return;
  commands.RunRefusalShown = false;
  StatusLinePort* line = StatusLine();
  if (line != nullptr && IsRefusalText(line->ShownStatusText())) line->SetStatusText(commands.StatusBeforeRunRefusal);
  commands.StatusBeforeRunRefusal.clear();
}

int PanelOfCommand(std::int16_t index) {
  switch (index) {
    case ci::kExport: return 1;
    case ci::kPalette: return 2;
    case ci::kNotes: return 3;
    case ci::kOptions: return 4;
    case ci::kPrint: return kPrintPanel;
    case ci::kSearch: return kSearchPanel;
    case ci::kUpdatePanel: return 7;
    case ci::kEditor: return kEditorPanel;
    default: return 0;
  }
}

void RunCommand(CommandWindow& window, std::int16_t& index) {
  // The Stop of the run holding the window passes the drawing's gate as
  // Sew does: a click landing while an item's preview is drawn is no lost
  // Stop. Anything else the run refuses, Quit with a word why.
  const bool stops_the_run = RunHoldsTheWindow() && index == StopOfTheRun();
  if (ChartDrawing().PreviewDrawing && index != ci::kSew && !stops_the_run) return;
  if (!stops_the_run && RefusedForRun(index == ci::kQuit ? RefusedInput::kQuit : RefusedInput::kOther)) return;
  if (index == ci::kPalette && std::abs(MainState().OpenPanelState) == kEditorPanel) index = ci::kEditor;
  Commands().SourceDiffersFromExport = !SamePath(Setting().ReadPath, Setting().ExportTo);
  if (index != ci::kUpdatePanel && !UpdateCheck().SilentUpdateCheck) {
    PlayEventSound(event_sound::kButtonClick, false);
  }
  if (index == ci::kQuit) {
    if (!MainState().Quitting) window.Quit();
    return;
  }
  // The export run (no panel protocol).
  if (index == ci::kStartExport) {
    window.StartExport();
    return;
  }
  // The thumbnail view.
  if (index == ci::kThumbnails) {
    window.ShowThumbnails(-2);
    return;
  }
  if (index == ci::kThumbnailSize) {
    window.PopUpThumbnailSizeMenu(Setting().ThumbSiz - 1);
    return;
  }
  if (index == ci::kStartPrinting || index == ci::kPrintPreview) {
    if (PrintPanelView* view = window.PrintView()) RunPrintCommand(window, *view, index);
    return;
  }
  if (index == ci::kPrint && !PrintPanelMayToggle()) return;
  const int panel = PanelOfCommand(index);
  if (panel != 0) {
    RunPanelCommand(window, index, panel);
    return;
  }
  if (RunPaletteCommand(window, index)) return;
  // The commands on the search panel.
  if (index == ci::kStartSearch || index == ci::kSearchReport || index == ci::kNameFilterHelp) {
    window.RunSearchCommand(index);
    return;
  }
  RunSmallCommand(window, index);
}

void RestorePreviewPlacement(CommandWindow& window) {
  CommandState& commands = Commands();
  if (!commands.PreviewReplaced) return;
  window.PutPreviewBack(commands.SavedPreviewPlacement);
  commands.PreviewReplaced = false;
  MainState().InfoPageMode = -1;
}
