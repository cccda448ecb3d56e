#pragma once
// What the file browser asks of the browsing page: the drive, folder, file
// and versions lists and the controls around them. Setting a list from here
// raises none of its handlers; the browser runs them itself where a change
// of the list would have raised one. The Qt form implements it; tests fake
// it with plain values.
#include <string>
#include <vector>

class FileBrowserWindow {
 public:
  virtual ~FileBrowserWindow() = default;

  // The drive list (cD0Drv): chooses the volume that holds the path; false
  // when no listed volume holds it.
  virtual bool SetDriveOf(const std::string& path) = 0;
  virtual std::string DriveRoot() = 0;  // the root of the chosen volume
  virtual void PointAtDriveList() = 0;  // the pointer on its centre

  // The folder list (cD0Dir): shows the folder and its sub-folders; false,
  // keeping what it showed, when the folder cannot be listed.
  virtual bool SetFolderListPath(const std::string& folder) = 0;
  virtual std::string FolderListPath() = 0;
  virtual bool FolderListHasFolders() = 0;
  virtual void FocusFolderList() = 0;

  // The file list (cD0Fil), rows from 0.
  virtual void SetFileRows(const std::vector<std::string>& names) = 0;
  virtual int FileRowCount() = 0;
  virtual std::string FileRowText(int row) = 0;
  virtual int SelectedFileRow() = 0;  // -1 when none
  virtual void SetSelectedFileRow(int row) = 0;
  virtual int FileTopRow() = 0;
  virtual void SetFileTopRow(int row) = 0;
  virtual void KeepFileSelectionVisible() = 0;
  // The list's own pointer over a row, the default pointer elsewhere; the
  // tool tip ("" for none).
  virtual void SetFileListPointer(bool over_row, const std::string& tool_tip) = 0;

  // The versions column (cD0Ver), one row per row of the file list.
  virtual void SetVersionRows(const std::vector<std::string>& rows) = 0;
  virtual int SelectedVersionRow() = 0;
  virtual void SetSelectedVersionRow(int row) = 0;
  virtual int VersionTopRow() = 0;
  virtual void SetVersionTopRow(int row) = 0;
  virtual void SetVersionListPointer(bool over_row) = 0;

  // The rest of the page.
  // "Stitch files" (cBtn(31)), the file list, the "Versions" label and the column.
  virtual void EnableFileControls(bool enabled) = 0;
  // The member list emptied and disabled, its label "Embedded files" dimmed.
  virtual void ResetMemberList() = 0;
  // The preview put back in its area, blank (or the window's background
  // under a transparent preview) and disabled; the sewing bar hidden.
  virtual void ClearPreview() = 0;
  virtual void ClearPatternCaption() = 0;  // eD0Lgd(4)
  virtual std::string StatusLineText() = 0;
  virtual void SetStatusLineText(const std::string& text) = 0;

  // The file list painted as it now stands, before the versions of its
  // files are read; no event is taken meanwhile, so a key pressed during
  // the folder change acts on the new list once the change has ended.
  virtual void PaintFileList() = 0;
  virtual void Refresh() = 0;
  virtual void SetBusy(bool busy) = 0;
};
