/*
 * One object plays both the window whose controls are laid out and the window that commands act
 * on. RunCommand, SetPanelWide and SlideInPanel pass this object to the real routines, which call
 * back into it, so their effects end up in the same panels and captions that a test reads. Layout
 * works in a circle: ReadLayoutInputs hands out `inputs`, MoveWindow changes them, and ApplyLayout
 * keeps the result. Dialog answers go through the shared state behind Dialog(), which lives on
 * outside this object.
 */
#pragma once
// A main window of plain values for the layout, the side panels and the
// command dispatcher: panels with their place, size and visibility, the
// button captions, the browsing page; the panel calls go through the real
// panel routines, so the dispatcher's protocol is seen whole.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "commands/command_window.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/main_window_controls.h"
#include "mainwindow/side_panels.h"
#include "services/dialog_state.h"
#include "services/sound_port.h"

// `left` and `top` hold the last place, while `moves` keeps each position in turn, so the steps of
// a slide can be checked as well as its end.
struct FakePanel {
  bool shown = false;
  float left = 0;
  float top = 0;
  float width = 4260;
  float height = 5805;
  std::vector<std::pair<float, float>> moves;
  bool wide_controls = false;
};

class FakeWindowControls : public MainWindowControls, public CommandWindow {
 public:
  std::vector<std::string> calls;
  // The panel number is the index, 0 to 8. The methods use at(), so a wrong number throws
  // std::out_of_range instead of touching other memory.
  std::array<FakePanel, 9> panels{};
  std::map<int, std::string> captions;
  std::map<int, bool> underline;
  std::map<int, std::string> more_captions;
  BrowsingVisibility browsing;
  bool browsing_page = true;  // the tail's controls
  int help_context = -1;
  // The panel that took the page buttons last; 0 until one does.
  int page_buttons_panel = 0;
  int pauses = 0;
  int refreshes = 0;
  bool minimized = false;
  bool normal_state = true;
  LayoutInputs inputs;
  MainLayout applied;
  int layouts_applied = 0;
  // The default -1 stands for no selected row, as in a list that counts from 0.
  int selection = -1;
  int top_index = 0;
  int focus_cue_panel = 0;
  std::vector<std::pair<float, float>> window_moves;

  // MainWindowControls.
  bool IsMinimized() override { return minimized; }
  bool IsNormalState() override { return normal_state; }
  void ReadLayoutInputs(LayoutInputs& in) override { in = inputs; }
  // The new place and size go back into `inputs`, so the next ReadLayoutInputs sees the moved
  // window as a real one would report it. `window_moves` keeps just the left and top of each move.
  void MoveWindow(float left, float top, float width, float height) override {
    calls.push_back("MoveWindow");
    window_moves.emplace_back(left, top);
    inputs.Left = left;
    inputs.Top = top;
    inputs.Width = width;
    inputs.Height = height;
  }
  void ApplySkin() override { calls.push_back("ApplySkin"); }
  void Refresh() override { ++refreshes; }
  // Returns at once and counts the call, so routines that pause between steps run without delay in
  // a test.
  void Pause(int) override { ++pauses; }
  void ApplyLayout(const MainLayout& layout) override {
    applied = layout;
    ++layouts_applied;
  }
  // The height comes from the layout applied last, so the answer is meaningful once ApplyLayout
  // has run. The selection and top row are the plain fields.
  void FileListView(int& s, int& t, float& h) override {
    s = selection;
    t = top_index;
    h = applied.FileList.Height;
  }
  // Written to the field that FileListView reports, so a scroll position set by a layout is read
  // back by the next one.
  void SetFileListTopIndex(int t) override { top_index = t; }
  void HideThumbnailSheet() override { calls.push_back("HideThumbnailSheet"); }
  void ShowThumbnails(int mode) override { calls.push_back("ShowThumbnails " + std::to_string(mode)); }
  void PopUpThumbnailSizeMenu(int checked) override {
    calls.push_back("PopUpThumbnailSizeMenu " + std::to_string(checked));
  }
  void SetBrowsingControls(const BrowsingVisibility& v) override {
    browsing = v;
    calls.push_back("SetBrowsingControls");
  }
  // Reads the flag that SetPanelShown writes, and PanelVisible below goes through here too, so
  // both interfaces agree on which panels are open.
  bool PanelShown(int n) override { return panels.at(static_cast<std::size_t>(n)).shown; }
  void SetPanelShown(int n, bool shown) override { panels.at(static_cast<std::size_t>(n)).shown = shown; }
  void MovePanel(int n, float left, float top) override {
    FakePanel& panel = panels.at(static_cast<std::size_t>(n));
    panel.left = left;
    panel.top = top;
    panel.moves.emplace_back(left, top);
  }
  float PanelWidth(int n) override { return panels.at(static_cast<std::size_t>(n)).width; }
  float PanelHeight(int n) override { return panels.at(static_cast<std::size_t>(n)).height; }
  void SetPanelWidth(int n, float width) override { panels.at(static_cast<std::size_t>(n)).width = width; }
  // Fixed, whatever width MoveWindow was given; places measured from the right edge start from
  // 9360 in each test.
  float ClientWidth() override { return 9360; }
  void SetMoreCaption(int n, const std::string& caption) override { more_captions[n] = caption; }
  void CopyPanelBackground(int n) override { calls.push_back("CopyPanelBackground " + std::to_string(n)); }
  void ShowWideControls(int n, bool shown) override { panels.at(static_cast<std::size_t>(n)).wide_controls = shown; }
  void TakePageButtons(int n) override { page_buttons_panel = n; }
  void EnableSymbolControls(bool) override {}
  // Both uses share one method, so the entry names which page was drawn.
  void DrawPalettePage(bool information) override {
    calls.push_back(information ? "DrawPalettePage info" : "DrawPalettePage editor");
  }
  void FocusButton(int index) override { calls.push_back("FocusButton " + std::to_string(index)); }
  void FocusPanel(int n) override { calls.push_back("FocusPanel " + std::to_string(n)); }
  void SetHelpContext(int context) override { help_context = context; }
  // The leading :: picks the free function of the dispatcher. Without it the name would find this
  // member, which hides the free one and takes no window argument.
  void RunCommand(std::int16_t index) override { ::RunCommand(*this, index); }

  // CommandWindow.
  bool PanelVisible(int n) override { return PanelShown(n); }
  void SetPanelWide(int p) override { ::SetPanelWide(*this, p); }
  // The real slide runs here and moves the panel through MovePanel, so its steps appear in that
  // panel's `moves`.
  void SlideInPanel(int n) override { ::SlideInPanel(*this, n); }
  void SetFocusCuePanel(int n) override { focus_cue_panel = n; }
  void SetButtonCaption(int index, const std::string& caption) override { captions[index] = caption; }
  void SetButtonUnderline(int index, bool on) override { underline[index] = on; }
  // An index not seen before starts as false in the map, so its first toggle turns the underline
  // on.
  void ToggleButtonUnderline(int index) override { underline[index] = !underline[index]; }
  // Only the first flag is kept; the second is ignored and cannot be checked from here.
  void SetBrowsingPageVisible(bool visible, bool) override {
    browsing_page = visible;
    calls.push_back(visible ? "BrowsingPage on" : "BrowsingPage off");
  }
  void PutPreviewBack(const PreviewPlacement&) override { calls.push_back("PutPreviewBack"); }
  void ShowLoadedPattern(int, std::int16_t) override { calls.push_back("ShowLoadedPattern"); }
  void Quit() override { calls.push_back("Quit"); }

  // CommandWindow: the small commands. A dialog answers with `dialog_answer`
  // and `dialog_text` in Dialog().
  std::map<int, bool> button_visible;
  std::string preview_tool_tip = "unset";
  bool custom_pointer = true;
  std::string notes_text;
  std::vector<std::string> combo_fonts;
  std::string selected_font;
  // The answer and text that the next dialog gives. They stay set, so a test with several dialogs
  // changes them in between, for example in `on_dialog`.
  std::int16_t dialog_answer = 0;
  std::string dialog_text;
  std::function<void()> on_dialog;  // runs while the dialog is "open"
  void SetButtonVisible(int index, bool visible) override { button_visible[index] = visible; }
  void MovePointerToButton(int index) override { calls.push_back("PointerTo " + std::to_string(index)); }
  void SetPreviewHints(const std::string& tool_tip, bool custom) override {
    preview_tool_tip = tool_tip;
    custom_pointer = custom;
  }
  void SetNotesText(const std::string& text) override { notes_text = text; }
  void ShowCommandDialog(int index) override {
    calls.push_back("Dialog " + std::to_string(index));
    // The callback comes before the answer is written, so it can look at the state while the
    // dialog is open or change `dialog_answer` in time. Anything it puts into DialogResult or
    // DialogResultText itself is overwritten by the next two lines.
    if (on_dialog) on_dialog();
    Dialog().DialogResult = dialog_answer;
    Dialog().DialogResultText = dialog_text;
  }
  void SelectSymbolFont(const std::string& font) override {
    // A font that is not in the list yet is added once, so the selected font can always be found
    // among `combo_fonts`.
    if (std::find(combo_fonts.begin(), combo_fonts.end(), font) == combo_fonts.end()) combo_fonts.push_back(font);
    selected_font = font;
  }
  void ShowFolder(const std::string& folder) override { calls.push_back("ShowFolder " + folder); }
  // Folder and archive are joined with a blank in one entry, in that order.
  void LeaveArchive(const std::string& folder, const std::string& archive) override {
    calls.push_back("LeaveArchive " + folder + " " + archive);
  }
  void BrowseExtractedArchive() override { calls.push_back("BrowseExtractedArchive"); }
  void OpenHelpFile(const std::string& path) override { calls.push_back("OpenHelpFile " + path); }
  void OpenDocument(const std::string& path) override { calls.push_back("OpenDocument " + path); }
  void LayOutAgain() override { calls.push_back("LayOutAgain"); }

  // Compares whole entries, so calls recorded with an argument have to be asked for with it, as in
  // "FocusPanel 3".
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

// Records the sounds played.
class RecordingSounds final : public SoundPort {
 public:
  std::vector<std::string> played;
  // The path is kept in playing order and no sound is made; the flag is ignored.
  void PlaySound(const std::string& path, bool) override { played.push_back(path); }
};
