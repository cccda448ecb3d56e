#include "mainwindow/window_events.h"

#include "commands/command_dispatch.h"
#include "mainwindow/archives.h"
#include "mainwindow/main_window_host.h"
#include "mainwindow/quit_command.h"
#include "model/main_state.h"
#include "services/dialog_state.h"
#include "services/window_effects.h"

bool QueryUnload(MainWindowHost& host) {
  MainWindowState& main = MainState();
  if (RefusedForRun(RefusedInput::kQuit)) return true;
  if (main.ThumbnailViewActive) {
    host.LeaveThumbnails();
    return true;
  }
  if (!main.Quitting) RunQuitCommand(host);
  return false;
}

bool FormEscape(MainWindowHost& host) {
  if (StopBrowserExtraction()) return true;
  if (MainState().ThumbnailViewActive && !RunHoldsTheWindow()) host.LeaveThumbnails();
  return false;
}

void FormActivate(MainWindowHost& /*host*/) {
  // The user came back to the window, with a click or a task switcher, and
  // the pointer stays where the user left it: the next click goes where it
  // was aimed, never to Quit. The mark of a dialog just closed is spent.
  Dialog().DialogClosed = false;
}

bool FormKeyDown(MainWindowHost& host, int key_code, int shift) {
  if (key_code != kKeyF10 || shift != kShiftAlt) return false;
  MainState().TestMenuOpenedByKey = true;
  host.ShowTestMenu();
  return true;
}

bool HeartbeatTick(MainWindowHost& host) {
  FadeTick(host.FadingWindow());
  return !MainState().Quitting;
}
