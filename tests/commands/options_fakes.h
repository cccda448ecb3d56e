/*
 * Lets tests drive the panel's handlers without any widgets. A test changes a fake control and
 * calls the handler, as a click would; the handler answers through the view's setters, which store
 * plain values, and through the window, which logs calls by name. The tests then read those
 * fields. The window owns its view, and the view asks the window for the panel's width, so the two
 * always belong together.
 */
#pragma once
// The options panel over plain values: a view that records what the panel
// shows, a window that records what the handlers ask of it, and temporary
// texture, background and language folders.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "commands/options_panel.h"
#include "commands/options_panel_view.h"
#include "mainwindow/fake_window_controls.h"
#include "mainwindow/window_controls_fixture.h"

struct FakeOptionList {
  std::vector<std::string> texts;
  // -1 stands for no selection; other values are positions in texts, counted from 0.
  int selected = -1;
  bool enabled = true;
  bool visible = true;
};

struct FakeOptionBox {
  bool checked = false;
  bool enabled = true;
  bool visible = true;
};

class FakeOptionsView final : public OptionsPanelView {
 public:
  explicit FakeOptionsView(FakeWindowControls& window) : window_(window) {}

  std::array<FakeOptionList, kOptionListCount> lists;
  // One more than the count, so a box number up to and including kOptionBoxCount is itself a valid
  // index. A number beyond it makes at() throw instead of reading stray memory.
  std::array<FakeOptionBox, kOptionBoxCount + 1> boxes;
  // A heading has an entry only once the panel has set it; reading a missing one with [] would add
  // it as false.
  std::map<int, bool> heading_enabled;
  std::map<int, bool> heading_visible;
  std::string password;  // what the box holds (shown masked)
  int password_selections = 0;
  bool more_visible = true;
  // Focus requests in order, such as "list 2" or "box 7", so a test can check the sequence as well
  // as the last target.
  std::vector<std::string> focus;

  FakeOptionList& List(OptionList list) { return lists.at(static_cast<std::size_t>(list)); }
  FakeOptionBox& Box(int index) { return boxes.at(static_cast<std::size_t>(index)); }
  // Gives an empty string when nothing is selected, and throws through at() when the selected
  // index is past the entries.
  std::string SelectedText(OptionList list) {
    const FakeOptionList& l = List(list);
    return l.selected < 0 ? std::string() : l.texts.at(static_cast<std::size_t>(l.selected));
  }

  // Filling a list drops its selection, so a selection must be made after the entries are set, not
  // before.
  void SetListEntries(OptionList list, const std::vector<std::string>& texts) override {
    List(list).texts = texts;
    List(list).selected = -1;
  }
  void SelectListEntry(OptionList list, int index) override { List(list).selected = index; }
  void SetListEnabled(OptionList list, bool enabled) override { List(list).enabled = enabled; }
  void SetListVisible(OptionList list, bool visible) override { List(list).visible = visible; }
  void FocusList(OptionList list) override { focus.push_back("list " + std::to_string(static_cast<int>(list))); }
  void SetHeadingEnabled(int heading, bool enabled) override { heading_enabled[heading] = enabled; }
  void SetHeadingVisible(int heading, bool visible) override { heading_visible[heading] = visible; }
  // Only stores the value and runs no click handler, so a box the panel sets itself does not count
  // as a user's click.
  void SetBoxChecked(int index, bool checked) override { Box(index).checked = checked; }
  void SetBoxEnabled(int index, bool enabled) override { Box(index).enabled = enabled; }
  void SetBoxVisible(int index, bool visible) override { Box(index).visible = visible; }
  void FocusBox(int index) override { focus.push_back("box " + std::to_string(index)); }
  void SetPasswordText(const std::string& text) override { password = text; }
  void SelectAllPasswordText() override { ++password_selections; }
  void SetMoreVisible(bool visible) override { more_visible = visible; }
  // Worked out from the window's current width on each call, so it cannot disagree with the last
  // resize. A width of exactly 4260 still counts as narrow.
  bool PanelWide() override { return window_.PanelWidth(4) > 4260; }

 private:
  FakeWindowControls& window_;
};

// The window: the panel calls of the fake controls, and a record of the
// display, browser and skin calls the handlers make.
class OptionsWindow final : public FakeWindowControls {
 public:
  // The base part of the window is built before this member, so the view can bind to it here. The
  // reference stays bound to this object, so a copied window would have a view that still reads
  // the original's width.
  FakeOptionsView view{*this};
  std::map<std::string, std::string> tooltips;
  std::string caption;

  OptionsPanelView* OptionsView() override { return &view; }
  void ShowLoadedPattern() override { calls.push_back("ShowLoadedPattern"); }
  void ShowInfoPage(int mode, int extra) override {
    calls.push_back("ShowInfoPage " + std::to_string(mode) + " " + std::to_string(extra));
  }
  void RefreshPreviewGrid() override { calls.push_back("RefreshPreviewGrid"); }
  void ReloadSelectedFile() override;
  void ShowVersionsColumn(bool shown) override { calls.push_back(shown ? "Versions on" : "Versions off"); }
  void ClickMoreButton(int panel) override;
  void LoadWindowTexture() override;
  void SetCaption(const std::string& text) override { caption = text; }
  void SetToolTip(const std::string& control, const std::string& text) override { tooltips[control] = text; }

  // Counted from the log, so ClearCalls also sets this and Reloads back to zero.
  int Redraws() const { return Count("ShowLoadedPattern"); }
  int Reloads() const { return Count("ReloadSelectedFile"); }
  void ClearCalls() { calls.clear(); }
  bool force_reload_seen = false;
};

class OptionsPanelTest : public WindowControlsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Clicks the options button (or another command) on this window.
  void ClickCommand(std::int16_t index) { ::RunCommand(win_, index); }
  void OpenPanel() { ClickCommand(10); }
  // Flips the box before calling the handler, which receives the new state. It does not look at
  // enabled, so a test must check for itself that a box is dimmed.
  void ClickBox(int index) {
    view().Box(index).checked = !view().Box(index).checked;
    OptionBoxClick(win_, view(), index, view().Box(index).checked);
  }
  // Passes the index on unchecked: a text that IndexOf does not find would arrive at the handler
  // as -1.
  void Choose(OptionList list, int index) {
    view().SelectListEntry(list, index);
    OptionListClick(win_, view(), list, index);
  }
  int IndexOf(OptionList list, const std::string& text);
  FakeOptionsView& view() { return win_.view; }
  void WriteFile(const std::string& relative, const std::string& bytes);

  OptionsWindow win_;
  std::string textures_;
  std::string machine_;
  std::string languages_;
};
