#pragma once
// The file browser on the main window's controls: the drive, folder, file
// and versions lists and the labels around them, their handlers wired to
// the browser's logic (mainwindow/file_browser.h), the pointer over the
// rows and the drops of files and folders.
#include <QObject>

#include "mainwindow/file_browser_window.h"

class MainForm;

class MainFormBrowser final : public QObject, public FileBrowserWindow {
 public:
  explicit MainFormBrowser(MainForm& form);

  bool SetDriveOf(const std::string& path) override;
  std::string DriveRoot() override;
  void PointAtDriveList() override;
  bool SetFolderListPath(const std::string& folder) override;
  std::string FolderListPath() override;
  bool FolderListHasFolders() override;
  void FocusFolderList() override;
  void SetFileRows(const std::vector<std::string>& names) override;
  int FileRowCount() override;
  std::string FileRowText(int row) override;
  int SelectedFileRow() override;
  void SetSelectedFileRow(int row) override;
  int FileTopRow() override;
  void SetFileTopRow(int row) override;
  void KeepFileSelectionVisible() override;
  void SetFileListPointer(bool over_row, const std::string& tool_tip) override;
  void SetVersionRows(const std::vector<std::string>& rows) override;
  int SelectedVersionRow() override;
  void SetSelectedVersionRow(int row) override;
  int VersionTopRow() override;
  void SetVersionTopRow(int row) override;
  void SetVersionListPointer(bool over_row) override;
  void EnableFileControls(bool enabled) override;
  void ResetMemberList() override;
  void ClearPreview() override;
  void ClearPatternCaption() override;
  std::string StatusLineText() override;
  void SetStatusLineText(const std::string& text) override;
  void PaintFileList() override;
  void Refresh() override;
  void SetBusy(bool busy) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Connect();
  MainForm& form_;
  // The lists' viewports the filter watches, only ever compared: while the
  // form is taken down a viewport's last events come after its neighbours
  // have gone.
  const QObject* file_rows_ = nullptr;
  const QObject* folder_rows_ = nullptr;
  const QObject* version_rows_ = nullptr;
  // A press on the file list that changed the selection has run the click
  // already; its release must not run it again.
  bool press_changed_row_ = false;
};
