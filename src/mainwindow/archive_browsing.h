#pragma once
// Opening an extracted archive as a folder of the file browser.
class FileBrowserWindow;

// What opening an archive asks of the main window: the browser's lists and
// the "Previous folder" button.
class ArchiveBrowsingPage {
 public:
  virtual ~ArchiveBrowsingPage() = default;
  virtual FileBrowserWindow& BrowserLists() = 0;
  // cBtn(11) takes the focus and the mouse pointer.
  virtual void PointAtPreviousFolder() = 0;
};

// BrowseExtractedArchive: the members the selected archive's listing wanted
// are extracted into ArchiveTempFolder; the folder shown becomes
// PreviousFolder and the lists show ArchiveTempFolder with events muted (the
// versions column refilled with the setting Versions); "Previous folder"
// takes the focus and the first file is selected, which loads it. An
// extraction that kept nothing (not begun, refused, ended, or every member
// left out: the user was told) leaves the browser where it was and gives
// false; but an archive no longer there leaves the file list
// (DropGoneSelectedFile), which gives true: the browser shows another file.
bool BrowseExtractedArchive(ArchiveBrowsingPage& page);
