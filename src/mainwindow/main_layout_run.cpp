#include "mainwindow/main_layout_run.h"

#include "commands/command_state.h"
#include "commands/command_window.h"
#include "drawing/chart_drawing.h"
#include "drawing/sewing_state.h"
#include "formats/loader_ports.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/main_window_controls.h"
#include "mainwindow/side_panels.h"
#include "model/main_state.h"
#include "printing/print_run.h"
#include "services/settings.h"
#include "services/window_effects.h"

LayoutRunState& LayoutRun() {
  static LayoutRunState state;
  return state;
}

namespace {

LayoutInputs ReadInputs(MainWindowControls& window) {
  LayoutInputs inputs;
  window.ReadLayoutInputs(inputs);
  inputs.MinWidth = static_cast<float>(MainState().MinWindowWidth);
  inputs.MinHeight = static_cast<float>(MainState().MinWindowHeight);
  inputs.ExpFoldr = Setting().ExpFoldr;
  return inputs;
}

// Brings the preview back once the window is ready: the picture or the
// page shown before. A row shown without being loaded (an archive not
// opened) has no current file, and keeps its page all the same.
void BringPreviewBack(bool sewing_was_running) {
  MainWindowState& main = MainState();
  if (!main.PatternDisplayed) {
    main.InfoPageMode = -1;
    LoaderWindow().ShowInfoPage(main.LastInfoPageMode, 0);
  } else if (sewing_was_running) {
    main.RedrawPending = true;
  } else {
    LoaderWindow().ShowLoadedPattern();
  }
}

// A panel a run kept open through the layout takes the new client area:
// a wide one its width, either its height's background and its More
// button's caption, which the skin gave back.
void KeepOpenPanelInLayout(MainWindowControls& window) {
  for (int n = 1; n <= kPanelCount; ++n) {
    if (!window.PanelShown(n)) continue;
    SetPanelWide(window, window.PanelWidth(n) != kNarrowPanelWidth ? n : -n);
  }
}

}  // namespace

void LayoutMainWindow(MainWindowControls& window) {
  MainWindowState& main = MainState();
  LayoutRunState& run = LayoutRun();
  if (main.EventsMuted) return;
  if (window.IsMinimized()) {
    run.WindowWasMinimized = 1;
    return;
  }
  if (run.WindowWasMinimized == 1) {
    run.WindowWasMinimized = 0;
    return;
  }

  run.LayoutRunning = true;
  const bool sewing_was_running = Sewing().SewingRunning;
  Sewing().SewingRunning = false;
  const bool thumbnails_were_on = main.ThumbnailViewActive;
  if (thumbnails_were_on) {
    main.ThumbnailViewActive = false;
    window.HideThumbnailSheet();
  } else {
    run.ThumbnailColumns = 0;
  }
  ShowBrowsingControls(window, kHideBrowsing);

  const MainLayout placed = ComputeMainLayout(ReadInputs(window));
  if (window.IsNormalState()) {
    main.EventsMuted = true;
    window.MoveWindow(placed.L, placed.T, placed.W, placed.Hw);
    main.EventsMuted = false;
  }
  window.ApplySkin();

  // The client area as the move left it.
  const MainLayout layout = ComputeMainLayout(ReadInputs(window));
  main.PreviewAreaWidth = layout.PreviewAreaWidth;
  main.PreviewAreaHeight = layout.PreviewAreaHeight;
  main.PalettePageRows = layout.PalettePageRows;
  window.ApplyLayout(layout);
  KeepOpenPanelInLayout(window);

  int selection = -1;
  int top_index = 0;
  float height = 0;
  window.FileListView(selection, top_index, height);
  const int new_top = KeepSelectionInView(selection, top_index, height);
  if (new_top != top_index) window.SetFileListTopIndex(new_top);

  if (thumbnails_were_on) {
    main.ThumbnailViewActive = true;
    window.ShowThumbnails(-1);
  }
  window.Refresh();
  ShowBrowsingControls(window, kShowWithoutPreview);
  // The pointer stays where the user left it: a click made without moving
  // the mouse after a resize, a maximise or a restore would otherwise end
  // the program. The keys go back where they were (the browsing controls
  // shown again), never to Quit.
  if (main.MainWindowReady) BringPreviewBack(sewing_was_running);
  run.LayoutRunning = false;
}

bool LayoutHoldsTheKeys() { return WindowEffects().WindowResized != 0 || LayoutRun().LayoutRunning; }

void FormResize(MainWindowControls& window) {
  if (MainState().MainWindowReady) return;
  WindowEffects().WindowResized = 0;
  LayoutMainWindow(window);
}

void WatchWindowSize(MainWindowControls& window) {
  std::int16_t& resized = WindowEffects().WindowResized;
  LayoutRunState& run = LayoutRun();
  if (resized == -1) {
    const bool minimized = window.IsMinimized();
    if (minimized || run.WindowWasMinimized == 1) {
      run.WindowWasMinimized = minimized ? 1 : 0;
      resized = 0;
      return;
    }
    ShowBrowsingControls(window, kHideBrowsing);
    window.ApplySkin();
    window.Refresh();
    run.WindowWasMinimized = 0;
    resized = kLayoutDelayTicks;
    return;
  }
  if (resized >= 1 && resized <= kLayoutDelayTicks) {
    --resized;
    if (resized == 0) LayoutMainWindow(window);
  }
}

bool RedrawOrWatchSize(MainWindowControls& window) {
  // A print run draws with the print render set and lets the event loop
  // turn: the window is laid out and redrawn once it has ended.
  if (PrintRunning()) return false;
  MainWindowState& main = MainState();
  // A tick may come inside a stitch-out, which turns the event loop so that
  // Sew can stop it, or inside a read of the shown file that shows its
  // progress: the drawing holds its picture, the model is half read. No
  // redraw and no layout come in between; a size change stops the
  // stitch-out, so that the layout follows as soon as the drawing has ended.
  const bool preview_busy = ChartDrawing().PreviewDrawing || main.ShownFileReadRuns;
  if (!preview_busy && main.RedrawPending) {
    main.RedrawPending = false;
    LoaderWindow().ShowLoadedPattern();
    return false;
  }
  LayoutRunState& run = LayoutRun();
  run.HeartbeatTick = static_cast<std::int16_t>((run.HeartbeatTick + 1) % 100);
  if (!preview_busy) {
    WatchWindowSize(window);
  } else if (WindowEffects().WindowResized != 0) {
    Sewing().SewingRunning = false;
  }
  return true;
}

void HeartbeatSteps(MainWindowControls& window, CommandWindow& commands) {
  if (!RedrawOrWatchSize(window)) return;
  const LayoutRunState& run = LayoutRun();
  const std::int16_t blinking = Commands().BlinkingButton;
  if (run.HeartbeatTick % 25 == 0 && blinking != 0) commands.ToggleButtonUnderline(blinking);
}
