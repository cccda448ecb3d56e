#include "mainwindow/archive_browsing.h"

#include "mainwindow/archives.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/file_browser_window.h"
#include "model/extension_classes.h"
#include "model/main_state.h"
#include "services/settings.h"

bool BrowseExtractedArchive(ArchiveBrowsingPage& page) {
  MainWindowState& main = MainState();
  RunArchiveTool(kArchiveExtract, kArchiveZip, true, true, kClassArchiveMember);
  if (ArchiveTool().LastExtraction.KeptNothing()) return false;
  main.PreviousFolder = Setting().ReadPath;
  Setting().ReadPath = main.ArchiveTempFolder;
  FileBrowserWindow& window = page.BrowserLists();
  ShowFolderQuietly(window, main.ArchiveTempFolder);
  main.EventsMuted = false;
  page.PointAtPreviousFolder();
  if (window.FileRowCount() > 0) SelectFileRow(window, 0);
  return true;
}
