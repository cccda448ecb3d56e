#include "mainwindow/file_browser.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "commands/command_dispatch.h"
#include "formats/loader_ports.h"
#include "formats/pattern_loader.h"
#include "mainwindow/browser_listing.h"
#include "mainwindow/file_browser_window.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/versions_column.h"
#include "model/extension_classes.h"
#include "model/main_state.h"
#include "model/main_window_port.h"
#include "model/pattern_model.h"
#include "services/disk_answers.h"
#include "services/favorite_folders.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/status_line.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

namespace {

// The page shown when no file is selected.
constexpr int kNoFilePage = 0;

// The handlers ignore the user while code sets the lists or the versions
// column is read (it lets pending events run).
bool Ignored() { return MainState().EventsMuted || FillingVersions(); }

// A path without the trailing '/' the folder list never shows ("/" stays).
std::string FolderPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder holding a file path; "/" for a file in the root.
std::string FolderOfFile(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder list takes the folder, which raises its change when the
// folder differs from the one shown. False when it cannot take it.
bool PointFolderList(FileBrowserWindow& window, const std::string& folder) {
  if (window.FolderListPath() == folder) return true;
  if (!window.SetFolderListPath(folder)) return false;
  FolderChange(window);
  return true;
}

// Drive change steps 1 and 2 for a folder.
bool ListDriveFolder(FileBrowserWindow& window, const std::string& folder) {
  if (!window.SetFolderListPath(folder)) return false;
  if (!FolderChange(window)) return false;
  if (!Setting().CtlFocus && window.FolderListHasFolders()) window.FocusFolderList();
  return true;
}

int RowOfName(FileBrowserWindow& window, const std::string& name) {
  const int count = window.FileRowCount();
  for (int row = 0; row < count; ++row) {
    if (window.FileRowText(row) == name) return row;
  }
  return -1;
}

bool OverRow(int top, int count, float y) {
  return y >= 0 && top + static_cast<int>(std::floor(y / kFileRowHeight)) < count;
}

// An input on the lists while a run holds the window: refused with a word
// in the status line, and the file list's selection (with the versions
// column's) goes back to the file shown, on which the run works.
bool RefusedForRunOnTheLists(FileBrowserWindow& window) {
  if (!RefusedForRun(RefusedInput::kOther)) return false;
  const std::string folder = AddBackslash(Setting().ReadPath);
  const std::string& shown = MainState().CurrentPatternPath;
  if (shown.size() > folder.size() && shown.compare(0, folder.size(), folder) == 0) {
    const int row = RowOfName(window, shown.substr(folder.size()));
    if (row >= 0) {
      window.SetSelectedFileRow(row);
      if (Setting().Versions) window.SetSelectedVersionRow(row);
    }
  }
  return true;
}

// Tells the user why the folder was not entered.
void ReportFolderNotOpened(const std::string& folder) {
  MessageState& message = MessageGlobals();
  message.MessageArgument = folder;
  message.MessageFigures = {SystemErrorReason(FolderOpenError(folder)), ""};
  ShowMessage(message_code::kFolderNotOpened);
}

// The row becomes the selected one in both lists and is kept in view.
void ShowSelectedRow(FileBrowserWindow& window, int row) {
  if (Setting().Versions) {
    window.SetSelectedVersionRow(row);
    window.SetVersionTopRow(window.FileTopRow());
  }
  window.KeepFileSelectionVisible();
}

// The row is selected without a question: an archive that would ask is
// shown as not opened (Return or a click opens it, loading the row as it is
// not loaded), any other file loaded.
void SelectRowAskingNothing(FileBrowserWindow& window, int row) {
  if (LoadAsksToOpenArchive(AddBackslash(Setting().ReadPath) + window.FileRowText(row))) {
    window.SetSelectedFileRow(row);
    ShowSelectedRow(window, row);
    ShowArchiveNotOpened();
  } else {
    SelectFileRow(window, row);
  }
}

// An empty file list: no file is shown, the no-file page is.
void ShowNoFilePage() {
  MainState().CurrentPatternPath.clear();
  MainState().PatternDisplayed = false;
  Pattern().IsEmbroideryPattern = false;
  Pattern().IsQuiltPattern = false;
  LoaderWindow().ShowInfoPage(kNoFilePage, 0);
}

// The file list and the versions column listed again from the read folder.
bool RelistFiles(FileBrowserWindow& window) {
  const bool listed = RefillFileList(window);
  // The fill leaves an empty list's column alone: no row of the folder
  // before may stay.
  window.SetVersionRows({});
  if (Setting().Versions) FillVersionsList(window);
  return listed;
}

// A folder change; `archive_left` names the archive whose extracted files
// were shown until now, nullptr for any other change.
bool ListFolder(FileBrowserWindow& window, const std::string* archive_left) {
  if (Ignored()) return true;
  MainWindowState& main = MainState();
  PatternModel& shown = Pattern();

  window.SetVersionRows({});
  window.ResetMemberList();
  window.SetStatusLineText("");
  for (int command : {2, 4, 8, 9}) MainWindow().SetCommandEnabled(command, false);

  window.ClearPreview();
  window.ClearPatternCaption();
  shown.IsEmbroideryPattern = false;
  shown.IsQuiltPattern = false;
  window.Refresh();

  Setting().ReadPath = window.FolderListPath();
  main.PreviousFolder.clear();
  main.ArchiveMemberCount = 0;
  shown.LoadedFormatFamily = 0;
  // The preview and the commands are cleared: the selection below must load
  // the file again, even the one shown before (the folder chosen anew).
  main.CurrentPatternPath.clear();

  const bool listed = RefillFileList(window);
  window.PaintFileList();
  if (Setting().Versions) FillVersionsList(window);

  const int count = window.FileRowCount();
  int row = 0;
  if (!main.FileToSelect.empty() && count > 0) {
    row = std::max(RowOfName(window, main.FileToSelect), 0);
    main.FileToSelect.clear();
  }
  if (archive_left != nullptr && count > 0) row = std::max(RowOfName(window, *archive_left), 0);
  window.EnableFileControls(count > 0);
  main.InfoPageMode = -1;
  if (count > 0) {
    ManageFavoriteFolders(kFavoritesRecordVisit);
    // Back from an archive the browser asks nothing.
    if (archive_left != nullptr)
      SelectRowAskingNothing(window, row);
    else
      SelectFileRow(window, row);
  } else {
    ShowNoFilePage();
  }
  return listed;
}

}  // namespace

bool FolderChange(FileBrowserWindow& window) { return ListFolder(window, nullptr); }

bool FolderChangeLeavingArchive(FileBrowserWindow& window, const std::string& archive_name) {
  return ListFolder(window, &archive_name);
}

bool RefillFileList(FileBrowserWindow& window) {
  LayoutRun().ThumbnailColumns = 0;
  std::vector<std::string> names;
  const bool listed = ListPatternFiles(Setting().ReadPath, names);
  window.SetFileRows(names);
  return listed;
}

bool SetBrowserFolder(FileBrowserWindow& window, const std::string& folder) {
  EventsMutedScope muted;
  window.SetDriveOf(folder);
  return window.SetFolderListPath(folder);
}

bool ShowFolderQuietly(FileBrowserWindow& window, const std::string& folder) {
  EventsMutedScope muted;
  window.SetDriveOf(folder);
  if (!window.SetFolderListPath(folder)) return false;
  Setting().ReadPath = folder;
  return RelistFiles(window);
}

void SelectFileRow(FileBrowserWindow& window, int row) {
  if (row < 0 || row >= window.FileRowCount()) return;
  window.SetSelectedFileRow(row);
  FileClick(window);
}

void DropGoneSelectedFile(FileBrowserWindow& window) {
  MainWindowState& main = MainState();
  const int gone = window.SelectedFileRow();
  const int rows = window.FileRowCount();
  const int neighbour = gone + 1 < rows ? gone + 1 : gone - 1;
  const std::string next = neighbour >= 0 && neighbour < rows ? window.FileRowText(neighbour) : "";
  window.ClearPatternCaption();
  window.SetStatusLineText("");
  main.CurrentPatternPath.clear();
  {
    EventsMutedScope muted;
    RelistFiles(window);
  }
  const int count = window.FileRowCount();
  window.EnableFileControls(count > 0);
  main.InfoPageMode = -1;
  if (count == 0) {
    ShowNoFilePage();
    return;
  }
  const int named = next.empty() ? -1 : RowOfName(window, next);
  SelectRowAskingNothing(window, named >= 0 ? named : std::clamp(gone, 0, count - 1));
}

void DriveChange(FileBrowserWindow& window) {
  if (Ignored()) return;
  if (RefusedForRunOnTheLists(window)) {
    EventsMutedScope muted;
    window.SetDriveOf(Setting().ReadPath);
    return;
  }
  const std::string root = window.DriveRoot();
  if (ListDriveFolder(window, root)) return;
  const bool answers = DiskAnswers().Answers(root);
  ShowDriveUnreadable(root);
  window.PointAtDriveList();
  if (!answers) {
    // Nothing of the lists was asked of the disk nor changed: they stay on
    // the folder and the row the user was on.
    EventsMutedScope muted;
    window.SetDriveOf(Setting().ReadPath);
    return;
  }
  const std::string samples = MainState().SamplesFolder;
  {
    EventsMutedScope muted;
    window.SetDriveOf(samples);
  }
  ListDriveFolder(window, samples);
}

void FileClick(FileBrowserWindow& window) {
  if (Ignored() || RefusedForRunOnTheLists(window)) return;
  LoadSelectedFile(window);
}

void FileRowChosenAgain(FileBrowserWindow& window) {
  if (Ignored() || RefusedForRunOnTheLists(window)) return;
  MainWindowState& main = MainState();
  const int row = window.SelectedFileRow();
  const std::string path =
      row >= 0 && row < window.FileRowCount() ? AddBackslash(Setting().ReadPath) + window.FileRowText(row) : "";
  const bool declined = !path.empty() && path == main.CurrentPatternPath && !main.PatternDisplayed &&
                        LoadAsksToOpenArchive(path);
  const bool force = main.ForceReload;
  main.ForceReload = force || declined;
  LoadSelectedFile(window);
  main.ForceReload = force;
}

void LoadSelectedFile(FileBrowserWindow& window) {
  MainWindowState& main = MainState();
  if (Ignored()) return;
  window.SetFileListPointer(false, "");
  const int row = window.SelectedFileRow();
  if (row < 0 || row >= window.FileRowCount()) return;
  ShowSelectedRow(window, row);

  const std::string path = AddBackslash(Setting().ReadPath) + window.FileRowText(row);
  if (path == main.CurrentPatternPath && !main.ForceReload) return;
  if (!IsRegularFile(path)) return;

  PatternModel& shown = Pattern();
  main.CurrentPatternPath = path;
  shown.LoadedFormatFamily = -1;
  main.SelectedFileFamily = 0;
  if (main.PreviousFolder.empty()) main.BrowsedArchivePath.clear();
  main.ArchiveMemberCount = 0;

  ResetPattern(shown);
  window.ResetMemberList();
  // No event is acted on before the file is shown: a key meanwhile waits
  // and then loads the row it chose, after this one.
  ShowStatusNow(status::kLoading);
  window.ClearPatternCaption();
  window.Refresh();
  LoadPatternFile(shown);
}

void FileListScroll(FileBrowserWindow& window) {
  if (Setting().Versions) window.SetVersionTopRow(window.FileTopRow());
}

void VersionClick(FileBrowserWindow& window) {
  if (Ignored() || RefusedForRunOnTheLists(window)) return;
  const int row = window.SelectedVersionRow();
  if (row < 0 || row >= window.FileRowCount()) return;
  const int top = window.VersionTopRow();
  SelectFileRow(window, row);
  window.SetFileTopRow(top);
}

void VersionScroll(FileBrowserWindow& window) { window.SetFileTopRow(window.VersionTopRow()); }

void FileListMouseMove(FileBrowserWindow& window, float y) {
  const bool over = OverRow(window.FileTopRow(), window.FileRowCount(), y);
  window.SetFileListPointer(over, over ? GetText(text_key::kFileListToolTip, "", "", "", "", false, true) : "");
}

void VersionListMouseMove(FileBrowserWindow& window, float y) {
  window.SetVersionListPointer(OverRow(window.VersionTopRow(), window.FileRowCount(), y));
}

void OpenFolderRow(FileBrowserWindow& window, const std::string& folder) {
  if (Ignored()) return;
  if (RefusedForRunOnTheLists(window)) {
    window.SetFolderListPath(window.FolderListPath());
    return;
  }
  if (!window.SetFolderListPath(folder)) {
    ReportFolderNotOpened(folder);
    // The row chosen stays no longer marked, and one gone leaves the list.
    window.SetFolderListPath(window.FolderListPath());
    return;
  }
  FolderChange(window);
}

void DropOnFolderList(FileBrowserWindow& window, const std::string& dropped) {
  if (Ignored() || RefusedForRunOnTheLists(window)) return;
  const std::string folder = FolderPath(dropped);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return;
  if (!FolderExists(folder)) {
    ReportFolderNotOpened(folder);
    return;
  }
  Setting().ReadPath = folder;
  {
    EventsMutedScope muted;
    window.SetDriveOf(folder);
  }
  if (!PointFolderList(window, folder)) Setting().ReadPath = window.FolderListPath();
}

void DropOnFileList(FileBrowserWindow& window, const std::string& path) {
  if (Ignored() || RefusedForRunOnTheLists(window)) return;
  MainWindowState& main = MainState();
  const std::string folder = FolderOfFile(path);
  const std::string name = SplitPath(kSplitFileName, path);
  if (folder.empty() || !ClassifyFileName(name, kClassOpenable) || !IsRegularFile(path)) return;
  Setting().ReadPath = folder;
  main.FileToSelect = name;
  {
    EventsMutedScope muted;
    window.SetDriveOf(folder);
  }
  if (!PointFolderList(window, folder)) {
    Setting().ReadPath = window.FolderListPath();
    main.FileToSelect.clear();
    return;
  }
  // From the folder already shown the list raised no change: only the
  // selection moves.
  if (!main.FileToSelect.empty()) {
    const int row = RowOfName(window, main.FileToSelect);
    main.FileToSelect.clear();
    if (row >= 0) SelectFileRow(window, row);
  }
}
