/*
 * Lets the panel's logic run without widgets. SearchPanelTest owns a SearchWindow, which owns the
 * view, which in turn owns the browser page and the report viewer. Commands enter through the
 * fixture, and the window's hooks hand themselves and the view to the panel's free functions. What
 * the panel sets lands mostly in public members, which a test reads afterwards or presets to steer
 * an answer.
 */
#pragma once
// The search panel over plain values: a view that records what the panel
// shows, a browsing page that lists real folders, a window whose search
// hooks run the panel's logic, messages that answer as told, and a
// scripted search.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/test_files.h"
#include "mainwindow/fake_window_controls.h"
#include "mainwindow/file_browser_window.h"
#include "mainwindow/search_panel.h"
#include "mainwindow/search_panel_view.h"
#include "mainwindow/search_walk.h"
#include "mainwindow/window_controls_fixture.h"
#include "services/message_port.h"

namespace search_panel_test {

// One drop-down list of the panel; selected is an index into texts, and -1 means that nothing is
// chosen.
struct FakeList {
  std::vector<std::string> texts;
  int selected = -1;
  bool enabled = true;
};

// The file browser's page: the lists hold what the browser sets.
class FakeBrowser final : public FileBrowserWindow {
 public:
  std::string drive;
  std::string folder;
  std::vector<std::string> files;
  int selected = -1;
  int top = 0;
  std::vector<std::string> versions;
  int version_selected = -1;
  bool file_controls = false;
  int member_resets = 0;
  // Every non-empty path counts as lying on the single drive "/", and an empty one clears the
  // drive. The answer is true in both cases, so a failing drive change cannot be played here.
  bool SetDriveOf(const std::string& path) override {
    drive = path.empty() ? "" : "/";
    return true;
  }
  std::string DriveRoot() override { return drive; }
  void PointAtDriveList() override {}
  bool SetFolderListPath(const std::string& path) override {
    // The path is looked up on the real disk, so a test has to create the folder first. A refused
    // path leaves the former folder in place.
    if (!std::filesystem::is_directory(path)) return false;
    folder = path;
    return true;
  }
  std::string FolderListPath() override { return folder; }
  bool FolderListHasFolders() override { return false; }
  void FocusFolderList() override {}
  // New rows drop the selection, as an old index could point past the new end; the top row stays
  // as it was. SetVersionRows differs in that it keeps version_selected.
  void SetFileRows(const std::vector<std::string>& names) override {
    files = names;
    selected = -1;
  }
  int FileRowCount() override { return static_cast<int>(files.size()); }
  // The checked access makes a bad row throw: -1 turns into a huge unsigned index and raises
  // std::out_of_range instead of reading outside the vector.
  std::string FileRowText(int row) override { return files.at(static_cast<std::size_t>(row)); }
  int SelectedFileRow() override { return selected; }
  void SetSelectedFileRow(int row) override { selected = row; }
  int FileTopRow() override { return top; }
  void SetFileTopRow(int row) override { top = row; }
  void KeepFileSelectionVisible() override {}
  void SetFileListPointer(bool, const std::string&) override {}
  void SetVersionRows(const std::vector<std::string>& rows) override { versions = rows; }
  int SelectedVersionRow() override { return version_selected; }
  void SetSelectedVersionRow(int row) override { version_selected = row; }
  int VersionTopRow() override { return 0; }
  void SetVersionTopRow(int) override {}
  void SetVersionListPointer(bool) override {}
  void EnableFileControls(bool enabled) override { file_controls = enabled; }
  void ResetMemberList() override { ++member_resets; }
  void ClearPreview() override {}
  void ClearPatternCaption() override {}
  std::string StatusLineText() override { return {}; }
  void SetStatusLineText(const std::string&) override {}
  void PaintFileList() override {}
  void Refresh() override {}
  void SetBusy(bool) override {}
};

// Notes each report path before giving the preset answer, so a refused opening shows up in opened
// as well.
class RecordingViewer final : public ReportViewerPort {
 public:
  std::vector<std::string> opened;
  bool answer = true;
  bool OpenReport(const std::string& path) override {
    opened.push_back(path);
    return answer;
  }
};

class FakeSearchView final : public SearchPanelView {
 public:
  std::array<std::string, 2> roots;
  std::array<bool, 2> root_enabled{true, true};
  // Folders the volume list cannot show (a removed drive).
  std::vector<std::string> unlistable;
  std::array<FakeList, kSearchListCount> lists;
  std::map<int, bool> label_enabled;
  std::map<int, std::string> label_caption;
  std::array<bool, 4> box_checked{};
  std::array<bool, 4> box_enabled{true, true, true, true};
  std::vector<SearchTypeRow> type_rows;
  std::vector<bool> type_checked;
  // Stays -1 until the panel scrolls the type list, which tells "never scrolled" from "scrolled to
  // row 0".
  int type_scroll = -1;
  std::array<std::string, 2> size_text;
  std::array<bool, 2> size_enabled{true, true};
  std::string filter;
  bool filter_enabled = true;
  std::vector<SearchRow> result_rows;
  // Counts the fills, so a test can tell a refill with equal rows from no refill at all.
  int result_fills = 0;
  int result_selected = -1;
  bool results_enabled = true;
  int result_top = 0;
  bool result_pointer = false;
  std::string result_tip;
  bool progress_visible = false;
  // Keeps every fraction in the order reported, not just the latest one, so a test can check the
  // whole course of a search.
  std::vector<double> progress;
  std::function<void()> on_events;  // a click landing while events run
  std::map<int, bool> button_enabled;
  std::vector<SearchControl> pointed;
  FakeBrowser browser;
  RecordingViewer viewer;

  FakeList& List(SearchList list) { return lists.at(static_cast<std::size_t>(list)); }
  // Gives the text of the chosen entry, or an empty string when nothing is chosen. An index beyond
  // the entries throws, which exposes a selection made for a longer list.
  std::string Selected(SearchList list) {
    const FakeList& l = List(list);
    return l.selected < 0 ? std::string() : l.texts.at(static_cast<std::size_t>(l.selected));
  }

  bool SetRootFolder(int root, const std::string& folder) override {
    // The refused folders are compared first and by exact text, so a folder that does exist on
    // disk can still be turned down. On either refusal the root keeps its former folder.
    for (const std::string& bad : unlistable) {
      if (folder == bad) return false;
    }
    if (!std::filesystem::is_directory(folder)) return false;
    roots.at(static_cast<std::size_t>(root)) = folder;
    return true;
  }
  std::string RootFolder(int root) override { return roots.at(static_cast<std::size_t>(root)); }
  std::string RootDrive(int) override { return "/"; }
  bool RootHasFolders(int) override { return true; }
  void SetRootEnabled(int root, bool enabled) override { root_enabled.at(static_cast<std::size_t>(root)) = enabled; }
  void FocusRootFolders(int) override {}
  // Filling a list clears its choice, so the panel has to select an entry after setting the
  // entries, not before. The enabled flag is left alone.
  void SetListEntries(SearchList list, const std::vector<std::string>& texts) override {
    List(list).texts = texts;
    List(list).selected = -1;
  }
  void SelectListEntry(SearchList list, int index) override { List(list).selected = index; }
  void SetListEnabled(SearchList list, bool enabled) override { List(list).enabled = enabled; }
  void SetLabelEnabled(int label, bool enabled) override { label_enabled[label] = enabled; }
  void SetLabelCaption(int label, const std::string& caption) override { label_caption[label] = caption; }
  void SetBoxChecked(int index, bool checked) override { box_checked.at(static_cast<std::size_t>(index)) = checked; }
  void SetBoxEnabled(int index, bool enabled) override { box_enabled.at(static_cast<std::size_t>(index)) = enabled; }
  void SetTypeRows(const std::vector<SearchTypeRow>& rows) override {
    type_rows = rows;
    // Keeps one tick for each row, all cleared. Ticks set before the rows are lost, and ticking a
    // row beyond the new count throws.
    type_checked.assign(rows.size(), false);
  }
  void SetTypeRowChecked(int row, bool checked) override { type_checked.at(static_cast<std::size_t>(row)) = checked; }
  bool TypeRowChecked(int row) override { return type_checked.at(static_cast<std::size_t>(row)); }
  int TypeRowCount() override { return static_cast<int>(type_rows.size()); }
  void ScrollTypesTo(int row) override { type_scroll = row; }
  void SetSizeText(int box, const std::string& text) override { size_text.at(static_cast<std::size_t>(box)) = text; }
  std::string SizeText(int box) override { return size_text.at(static_cast<std::size_t>(box)); }
  void SetSizeEnabled(int box, bool enabled) override { size_enabled.at(static_cast<std::size_t>(box)) = enabled; }
  void SelectAllSizeText(int) override {}
  void SetFilterText(const std::string& text) override { filter = text; }
  std::string FilterText() override { return filter; }
  void SetFilterEnabled(bool enabled) override { filter_enabled = enabled; }
  void SelectAllFilterText() override {}
  // Each fill drops the selected row, so a selection has to follow the fill to last.
  void ShowResultRows(const std::vector<SearchRow>& rows) override {
    result_rows = rows;
    result_selected = -1;
    ++result_fills;
  }
  void SelectResultRow(int row) override { result_selected = row; }
  void SetResultsEnabled(bool enabled) override { results_enabled = enabled; }
  int ResultTopRow() override { return result_top; }
  void SetResultPointer(bool over_row, const std::string& tool_tip) override {
    result_pointer = over_row;
    result_tip = tool_tip;
  }
  void ShowProgressBar(bool visible) override { progress_visible = visible; }
  void SetProgress(double fraction) override { progress.push_back(fraction); }
  void ProcessEvents() override {
    // The hook runs inside this call, in the middle of whatever the panel is doing, which is how a
    // test plays a cancel or a second click during a search. The check is needed because calling
    // an empty std::function throws.
    if (on_events) on_events();
  }
  void SetButtonEnabled(int index, bool enabled) override { button_enabled[index] = enabled; }
  // A button the panel has not touched counts as enabled. The count comes first because operator[]
  // alone would insert a missing button as false and report it disabled.
  bool ButtonEnabled(int index) override { return button_enabled.count(index) == 0 || button_enabled[index]; }
  void PointAt(SearchControl control) override { pointed.push_back(control); }
  FileBrowserWindow& Browser() override { return browser; }
  ReportViewerPort& ReportViewer() override { return viewer; }
};

// Joins the fake window controls to the fake view. The leading :: in the hooks is needed: inside
// the class the plain name finds the member, which takes no arguments and hides the free function.
class SearchWindow final : public FakeWindowControls {
 public:
  FakeSearchView view;
  void FillSearchPanel() override { ::FillSearchPanel(*this, view); }
  void CheckSearchRoots() override { ::CheckSearchRoots(*this, view); }
  void RunSearchCommand(int index) override;
};

// Messages in the order shown; questions answer `answer`. Each entry is
// the code, and after it the window's calls count, so the order of a
// message and a pointer move can be checked.
class AnsweringMessages final : public MessagePort {
 public:
  std::vector<int> codes;
  int answer = kAnswerNo;
  // Plain messages are answered with yes whatever answer holds; only questions use the preset
  // value, which is no unless a test changes it.
  int ShowMessage(int code, ControlHandle) override {
    codes.push_back(code);
    return kAnswerYes;
  }
  int AskQuestion(int code, ControlHandle) override {
    // The offset keeps questions apart from plain messages in the one list: question 12 is stored
    // as 1012, message 12 as 12. This holds as long as message codes stay below 1000.
    codes.push_back(1000 + code);
    return answer;
  }
};

// A hit of the scripted search.
struct ScriptedHit {
  // Only the two paths differ between hits; ScriptSearch gives all of them the same date, size,
  // dimensions and version, so sorting by one of those meets nothing but ties.
  std::string Path;
  std::string ArchivePath;
};

class SearchPanelTest : public WindowControlsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Command(std::int16_t index) { ::RunCommand(win_, index); }
  void OpenPanel() { Command(14); }
  // A search that finds these hits (after a progress step, where events run).
  void ScriptSearch(const std::vector<ScriptedHit>& hits);
  // Writes a file of the tree and returns its path.
  std::string Write(const std::string& relative, const std::string& bytes = "x");
  bool HasMessage(int code) const;

  // Shorthand for the view inside win_, the same object that the window's hooks pass to the panel.
  FakeSearchView& view() { return win_.view; }
  SearchWindow win_;
  AnsweringMessages messages_;
  std::filesystem::path tree_;
  // The working directory from before SetUp, which TearDown restores for the tests that follow in
  // the same process.
  std::filesystem::path old_cwd_;
};

}  // namespace search_panel_test
