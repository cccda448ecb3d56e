/*
 * Does the main window's recurring small jobs, a slice on each tick, so that no single tick holds
 * up the interface for long. RunHeartbeatTick sets the order: the steps above RedrawOrWatchSize
 * also run on ticks which that call ends, those below it do not. What must last between ticks
 * lives in shared state such as Heartbeat(), Thumbnails() and LayoutRun(). The Compute functions
 * read that state and return values, which the port then applies to the window.
 */
#include "mainwindow/heartbeat_timer.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "base/memory_policy.h"
#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "commands/command_window.h"
#include "drawing/chart_drawing.h"
#include "drawing/sewing_state.h"
#include "formats/loader_ports.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/side_panels.h"
#include "mainwindow/thumbnail_sheet.h"
#include "mainwindow/window_events.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"
#include "services/window_effects.h"

namespace {

constexpr std::int16_t kListedArchives = 2;

// One cell per tick, only while it is at least a third in view and the left
// button is up; the index cycles through the list either way. A versions
// scan or a search probe in progress owns the program-wide read modes, so
// the cell waits for a later round.
void ThumbnailStep(HeartbeatPort& port) {
  MainWindowState& main = MainState();
  ThumbnailSheetState& sheet = Thumbnails();
  if (!main.ThumbnailViewActive || sheet.Busy) return;
  const int files = port.FileCount();
  if (files <= 0) return;
  // The file list may have become shorter since the last tick, which would leave the index past
  // its end.
  if (sheet.NextIndex < 0 || sheet.NextIndex >= files) sheet.NextIndex = 0;
  const int i = sheet.NextIndex;
  // An index beyond the sheet's records counts as done, so a list longer than Done neither reads
  // past its end nor draws a cell.
  const bool done = static_cast<std::size_t>(i) >= sheet.Done.size() || sheet.Done[static_cast<std::size_t>(i)];
  if (!done && !port.LeftButtonDown() && !main.ScanOnlyMode && !main.SizeOnlyMode &&
      IsThumbnailCellVisible(i, LayoutRun().ThumbnailColumns, sheet.Geometry, sheet.Top, port.ClientHeight())) {
    port.DrawThumbnailCell(i);
  }
  // The index moves on even when nothing was drawn, so a cell out of view does not hold up those
  // after it. The price is a wait of up to one round: with 500 files, 500 ticks or about 5
  // seconds.
  ++sheet.NextIndex;
  if (sheet.NextIndex >= files) sheet.NextIndex = 0;
}

void PreviousFolderStep(HeartbeatPort& port) {
  if (LayoutRun().LayoutRunning) {
    port.HidePreviousFolderButton();
    return;
  }
  port.SetPreviousFolderButton(ComputePreviousFolderButton());
}

void DriveStep(HeartbeatPort& port) {
  // Counts only the ticks on which the 0..99 counter stands at 0. Five of them return below and
  // the sixth refreshes, so the drives are read again about every 6 x 100 x 10 ms = 6 seconds.
  if (LayoutRun().HeartbeatTick != 0) return;
  HeartbeatState& beat = Heartbeat();
  if (++beat.DriveRefreshCounter < kDriveRefreshCycles) return;
  port.RefreshDriveLists();
  beat.DriveRefreshCounter = 0;
}

}  // namespace

HeartbeatState& Heartbeat() {
  static HeartbeatState state;
  return state;
}

ControlUpkeep ComputeControlUpkeep(bool file_list_empty) {
  const MainWindowState& main = MainState();
  const bool idle = !Sewing().SewingRunning;
  ControlUpkeep u;
  u.SourceLabelEnabled = idle;
  u.FavouritesEnabled = idle;
  u.DriveListEnabled = idle;
  u.SearchButtonEnabled = true;
  u.FolderListEnabled = idle;
  u.VersionsLabelEnabled = idle;
  u.ThumbnailsButtonEnabled = idle && !file_list_empty;
  u.FileListEnabled = idle && !file_list_empty;
  u.VersionsListEnabled = idle && !file_list_empty;
  u.SearchReportVisible = main.SearchResultCount > 0 && main.SearchResultsShown && !main.SearchRunning;
  u.SewingBarVisible = main.MainWindowReady && (Pattern().IsEmbroideryPattern || Pattern().IsQuiltPattern) &&
                       NoPanelOpen() && main.PatternDisplayed && WindowEffects().WindowResized == 0;
  // The preview's Open button lies under a wide panel: it goes with the
  // other controls of the page a panel covers, out of the keys' reach.
  u.OpenDocumentVisible = Pattern().PictureViewMode == 1 && !main.SearchRunning && NoPanelOpen();
  return u;
}

PreviousFolderButton ComputePreviousFolderButton() {
  const MainWindowState& main = MainState();
  // A remembered previous folder means an archive is being browsed. That decides the caption and
  // shows the button whatever the archive setting is, though an open panel still hides it.
  const bool browsing_archive = !main.PreviousFolder.empty();
  PreviousFolderButton button;
  button.Caption =
      GetText(browsing_archive ? text_key::kLeaveArchiveCaption : text_key::kPreviousFolderCaption);
  button.Visible =
      (browsing_archive || (main.ArchiveMemberCount > 0 && Setting().Archives == kListedArchives)) && NoPanelOpen();
  return button;
}

std::string FolderListButtonCaption() { return Setting().ExpFoldr ? "\u25B2" : "\u25BC"; }

// Compares the list's top row with the one drawn last. With 30 entries, ten visible rows and the
// top going from 4 to 5, d is -1: the strip moves up one row and only row 9, entry 14, is drawn. A
// larger jump clears the strip and draws each visible row.
void UpdatePaletteSwatches(SwatchStrip& strip) {
  int& kept_top = Heartbeat().SwatchTopIndex;
  const int top = strip.TopIndex();
  const int count = strip.ListCount();
  const int rows = static_cast<int>(strip.ListHeight() / kSwatchRowHeight);
  if (top == kept_top || count == 0) return;
  const int d = kept_top - top;
  strip.SetStripRedraw(false);
  // The last row to draw is limited by the list's height and by the entries left below the top, so
  // ItemColor is not asked for an entry past the end.
  const int last = std::min(rows - 1, count - top - 1);
  const auto draw = [&](int row) { strip.DrawSwatch(row, strip.ItemColor(top + row)); };
  // The test of kept_top matters when it is -1, the request for a full redraw: with the top at 0,
  // d would also be -1 and look like a scroll by one row.
  if (d == -1 && kept_top >= 0) {
    strip.MoveStrip(-1);
    if (last >= 0) draw(last);
  } else if (d == 1 && kept_top >= 0) {
    strip.MoveStrip(1);
    draw(0);
  } else {
    strip.ClearStrip();
    for (int row = 0; row <= last; ++row) draw(row);
  }
  strip.SetStripRedraw(true);
  strip.KeepStrip();
  kept_top = top;
}

void AutofocusStep(HeartbeatPort& port) {
  if (!Setting().CtlFocus || ExportRun().ExportRunning || MainState().SearchRunning) return;
  try {
    if (!port.ProgramWindowActive()) return;
    const ControlHandle control = port.ControlUnderPointer();
    if (control == nullptr || !port.IsAutofocusControl(control)) return;
    // A control that already has the focus is left alone; otherwise it would be focused again on
    // every tick while the pointer rests on it.
    if (control == port.FocusedControl() || !port.IsControlEnabled(control)) return;
    port.FocusControl(control);
  } catch (const std::exception&) {
    // A control that went away meanwhile takes no focus.
  }
}

void RunHeartbeatTick(HeartbeatPort& port) {
  if (!HeartbeatTick(port.Host())) return;
  ReturnFreedMemoryAtRest(std::chrono::steady_clock::now());
  ThumbnailStep(port);
  // Before the gate a print run closes: the controls follow every run.
  KeepControlsWithTheRuns();

  // The counter advances behind this gate, so the blinking and DriveStep must stay below it. Above
  // it, a counter held at 0 by repeated redraws would be counted several times.
  if (!RedrawOrWatchSize(port.Controls())) return;
  const LayoutRunState& run = LayoutRun();
  if (Setting().Versions) port.SyncVersionsColumn();
  PreviousFolderStep(port);
  port.SetFolderListButtonCaption(FolderListButtonCaption());
  const std::int16_t blinking = Commands().BlinkingButton;
  // True at 0, 25, 50 and 75, so the underline changes every 250 ms and a full blink takes half a
  // second.
  if (run.HeartbeatTick % kBlinkTicks == 0 && blinking != 0) port.CommandButtons().ToggleButtonUnderline(blinking);
  DriveStep(port);
  port.ApplyControlUpkeep(ComputeControlUpkeep(port.FileCount() == 0));
  if (SwatchStrip* strip = port.PaletteSwatches(); strip != nullptr && strip->StripVisible()) {
    UpdatePaletteSwatches(*strip);
  }
  AutofocusStep(port);
}
