#include "mainwindow/archive_browsing.h"

#include "mainwindow/archives.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/file_browser_window.h"
#include "model/extension_classes.h"
#include "model/main_state.h"
#include "services/settings.h"

void BrowseExtractedArchive(ArchiveBrowsingPage& page) {
  MainWindowState& main = MainState();
  main.PreviousFolder = Setting().ReadPath;
  Setting().ReadPath = main.ArchiveTempFolder;
  RunArchiveTool(kArchiveExtract, kArchiveZip, true, true, kClassArchiveMember);
  FileBrowserWindow& window = page.BrowserLists();
  ShowFolderQuietly(window, main.ArchiveTempFolder);
  main.EventsMuted = false;
  page.PointAtPreviousFolder();
  if (window.FileRowCount() > 0) SelectFileRow(window, 0);
}
