/*
 * Replaces the main window with a list of texts, so that a test can check which steps ran and in
 * what order. Code under test calls the host methods; most add an entry to `calls`, some with
 * their argument in it. RecordingMessages writes into the same list, which places a message
 * between the window steps around it. The two callbacks let a test act in the middle of a
 * sequence.
 */
#pragma once
// A main window that records what the start-up, the close request and the
// Quit command ask of it, and a message port that records the codes shown
// with the calls around them.
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/main_window_host.h"
#include "services/message_port.h"
#include "services/window_effects.h"

// Accepts each opacity request and reports success without storing the value, so fading code takes
// its normal path.
class RecordingLayeredWindow final : public LayeredWindow {
 public:
  bool PlatformHonoursOpacity() override { return true; }
  bool SetOpacity(std::int32_t) override { return true; }
  bool ClearOpacity() override { return true; }
};

class FakeMainWindow : public MainWindowHost {
 public:
  std::vector<std::string> calls;
  // The answer of SetBrowserLists; false lets a test follow the path where the lists cannot be
  // set.
  bool lists_succeed = true;
  // Runs on every ProcessEvents (the timer's fade steps, say).
  std::function<void()> on_process_events;
  std::function<void(bool)> on_register_fonts;
  int process_events_count = 0;

  void InstallWindowProcedure(float, float) override { calls.push_back("InstallWindowProcedure"); }
  void SetCaption(const std::string& caption) override { calls.push_back("SetCaption " + caption); }
  LayeredWindow& FadingWindow() override { return window_; }
  void PlaceSidePanels() override { calls.push_back("PlaceSidePanels"); }
  void PublishControls() override { calls.push_back("PublishControls"); }
  // A fixed design size, so sizes worked out from it are the same on any screen.
  void DesignSize(std::int32_t& width, std::int32_t& height) override {
    width = 9480;
    height = 6690;
  }
  void ApplyTextureOptions() override { calls.push_back("ApplyTextureOptions"); }
  void MoveWindowToSettings() override { calls.push_back("MoveWindowToSettings"); }
  void SkinWindow() override { calls.push_back("SkinWindow"); }
  void RegisterSymbolFonts(bool add) override {
    calls.push_back(add ? "RegisterSymbolFonts on" : "RegisterSymbolFonts off");
    // Runs after the entry is added, so the callback already finds this call in the list.
    if (on_register_fonts) on_register_fonts(add);
  }
  void CopyPreviewBackground() override { calls.push_back("CopyPreviewBackground"); }
  void ShowWindow(bool) override { calls.push_back("ShowWindow"); }
  void ShowBrowsingControls(int mode) override { calls.push_back("ShowBrowsingControls " + std::to_string(mode)); }
  void PointAtQuitButton() override { calls.push_back("PointAtQuitButton"); }
  void FocusFileList() override { calls.push_back("FocusFileList"); }
  bool SetBrowserLists(std::int16_t, const std::string& read_path) override {
    // The path is part of the entry, so Count and IndexOf need the whole text, "SetBrowserLists "
    // and the path.
    calls.push_back("SetBrowserLists " + read_path);
    return lists_succeed;
  }
  void SetToolTip(const std::string& control, const std::string& text) override {
    calls.push_back("SetToolTip " + control + "=" + text);
  }
  bool ListFolder() override {
    calls.push_back("ListFolder");
    return true;
  }
  void EnableTimer(bool enabled) override { calls.push_back(enabled ? "EnableTimer on" : "EnableTimer off"); }
  void ProcessEvents() override {
    // Event turns are counted apart and leave no entry in `calls`, which keeps the order checks
    // free of them. The count goes up first, so the callback sees 1 on its first run.
    ++process_events_count;
    if (on_process_events) on_process_events();
  }
  void Refresh() override {}
  void WaitSeconds(float) override { calls.push_back("WaitSeconds"); }
  void SetBusy(bool busy) override { calls.push_back(busy ? "SetBusy on" : "SetBusy off"); }
  void LeaveThumbnails() override { calls.push_back("LeaveThumbnails"); }
  void ShowTestMenu() override { calls.push_back("ShowTestMenu"); }
  void Minimize() override { calls.push_back("Minimize"); }
  void Unload() override { calls.push_back("Unload"); }
  // Only recorded: control returns to the caller, and the steps after it still run in a test.
  void EndProgramNow() override { calls.push_back("EndProgramNow"); }

  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
  // The position of the first call, or -1.
  int IndexOf(const std::string& call) const {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return static_cast<int>(i);
    return -1;
  }

 private:
  RecordingLayeredWindow window_;
};

// Records each message into the window's call list, so its place among the
// window's calls shows.
class RecordingMessages final : public MessagePort {
 public:
  // Keeps a reference, so the window has to outlive this port.
  explicit RecordingMessages(FakeMainWindow& window) : window_(window) {}
  std::vector<int> shown;
  int ShowMessage(int code, ControlHandle) override {
    shown.push_back(code);
    // Message 12, for example, becomes "Message 12" in the window's list and 12 in `shown`.
    window_.calls.push_back("Message " + std::to_string(code));
    return kAnswerYes;
  }
  // Questions are answered with No and leave no trace in either list.
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }

 private:
  FakeMainWindow& window_;
};
