/*
 * Tells whether a running job holds the window, answers refused input with a status text, and puts
 * the earlier text back when the run ends. RefusedForRun saves the line's text and raises
 * RunRefusalShown, KeptBehindRunRefusal then replaces the saved text with later ones, and
 * KeepControlsWithTheRuns restores it, so that last one has to be called once a run is over.
 */
#include "commands/run_hold.h"

#include "commands/command_state.h"
#include "drawing/sewing_state.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/main_window_port.h"
#include "printing/print_run.h"
#include "services/status_line.h"
#include "services/status_line_port.h"

namespace {

constexpr int kRefusalCodes[] = {status::kQuitWaits, status::kQuitWaitsForEnd, status::kInputWaits,
                                 status::kInputWaitsForEnd};

bool IsRefusalText(const std::string& text) {
  for (int code : kRefusalCodes) {
    if (text == StatusText(code, "")) return true;
  }
  return false;
}

}  // namespace

bool RunHoldsTheWindow() {
  const MainWindowState& main = MainState();
  return Sewing().SewingRunning || main.SearchRunning || main.BrowserArchiveToolRuns || main.ShownFileReadRuns ||
         ExportRun().ExportRunning || PrintRunning();
}

int StopOfTheRun() {
  namespace ci = command_index;
  if (ExportRun().ExportRunning) return ci::kStartExport;
  if (MainState().SearchRunning) return ci::kStartSearch;
  if (Sewing().SewingRunning) return ci::kSew;
  // Printing, the archive tool and the file read hold the window without a stop command, so their
  // refusals use the WaitsForEnd codes.
  return -1;
}

bool RefusedForRun(RefusedInput input) {
  if (!RunHoldsTheWindow()) return false;
  const bool stoppable = StopOfTheRun() >= 0;
  int code = stoppable ? status::kInputWaits : status::kInputWaitsForEnd;
  if (input == RefusedInput::kQuit) code = stoppable ? status::kQuitWaits : status::kQuitWaitsForEnd;
  CommandState& commands = Commands();
  // What the line showed before the first word; the run's later texts wait
  // behind it.
  if (StatusLinePort* line = StatusLine(); line != nullptr && !IsRefusalText(line->ShownStatusText()))
    commands.StatusBeforeRunRefusal = line->ShownStatusText();
  commands.RunRefusalShown = true;
  ShowStatus(code);
  return true;
}

bool KeptBehindRunRefusal(const std::string& text) {
  CommandState& commands = Commands();
  // A refusal text is let through, or it would itself be saved as the text to restore.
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
  // Restored only while a refusal still stands on the line, so a newer text is not overwritten.
  if (line != nullptr && IsRefusalText(line->ShownStatusText())) line->SetStatusText(commands.StatusBeforeRunRefusal);
  commands.StatusBeforeRunRefusal.clear();
}
