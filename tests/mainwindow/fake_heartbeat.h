/*
 * Lets a test run heartbeat ticks without a window. A tick reaches the main window through Host()
 * and the panels and commands through Controls() and CommandButtons(), while its own requests land
 * here. Tests set the plain fields before a tick and read the recorded calls and last values after
 * it.
 */
#pragma once
// A heartbeat port over the fake main window and controls: it records what a
// tick asks of the window in one list of calls, so that tests see the order
// of the steps, and answers the questions of the thumbnail step and of
// autofocus from plain values.
#include <map>
#include <string>
#include <vector>

#include "fake_main_window.h"
#include "fake_window_controls.h"
#include "mainwindow/heartbeat_timer.h"

class FakeHeartbeat final : public HeartbeatPort {
 public:
  // The host and the controls each keep a call list of their own, so `calls` below shows the order
  // of this port's requests but not how they fall between theirs.
  FakeMainWindow host;
  FakeWindowControls controls;
  std::vector<std::string> calls;
  bool left_button = false;
  int files = 0;
  float client_height = 6000;
  std::vector<int> drawn;
  // Borrowed from the test, which keeps it alive; null until a test sets it.
  SwatchStrip* swatches = nullptr;
  ControlUpkeep upkeep;
  PreviousFolderButton previous;
  bool previous_hidden = false;
  std::string folder_caption;

  // Autofocus: window handles are plain numbers.
  bool program_active = true;
  ControlHandle under_pointer = nullptr;
  std::vector<ControlHandle> registered;
  ControlHandle focused = nullptr;
  std::map<ControlHandle, bool> enabled;
  bool throw_on_pointer = false;
  std::vector<ControlHandle> focus_given;

  MainWindowHost& Host() override { return host; }
  MainWindowControls& Controls() override { return controls; }
  // The same object as Controls(), so a command run by the tick changes the panels that the layout
  // steps see.
  CommandWindow& CommandButtons() override { return controls; }
  bool LeftButtonDown() override { return left_button; }
  int FileCount() override { return files; }
  float ClientHeight() override { return client_height; }
  void DrawThumbnailCell(int index) override {
    calls.push_back("DrawThumbnailCell " + std::to_string(index));
    drawn.push_back(index);
  }
  void SyncVersionsColumn() override { calls.push_back("SyncVersionsColumn"); }
  void HidePreviousFolderButton() override {
    calls.push_back("HidePreviousFolderButton");
    previous_hidden = true;
  }
  void SetPreviousFolderButton(const PreviousFolderButton& button) override {
    calls.push_back("SetPreviousFolderButton");
    previous = button;
    // Either call can change this flag, so it holds the outcome of the last one: a button passed
    // with Visible false counts as hidden too.
    previous_hidden = !button.Visible;
  }
  void SetFolderListButtonCaption(const std::string& caption) override {
    calls.push_back("SetFolderListButtonCaption");
    folder_caption = caption;
  }
  void ApplyControlUpkeep(const ControlUpkeep& u) override {
    calls.push_back("ApplyControlUpkeep");
    upkeep = u;
  }
  void RefreshDriveLists() override { calls.push_back("RefreshDriveLists"); }
  SwatchStrip* PaletteSwatches() override { return swatches; }
  bool ProgramWindowActive() override { return program_active; }
  ControlHandle ControlUnderPointer() override {
    // Throws before any answer, so a test can see how a tick copes with a failing window query.
    if (throw_on_pointer) throw std::runtime_error("no window");
    return under_pointer;
  }
  bool IsAutofocusControl(ControlHandle control) override {
    for (ControlHandle c : registered) {
      if (c == control) return true;
    }
    return false;
  }
  ControlHandle FocusedControl() override { return focused; }
  // A control with no entry in the map counts as disabled, and asking adds it with false.
  bool IsControlEnabled(ControlHandle control) override { return enabled[control]; }
  void FocusControl(ControlHandle control) override {
    calls.push_back("FocusControl");
    focus_given.push_back(control);
    // The focus moves at once, so the next question sees this control as focused.
    focused = control;
  }

  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};
