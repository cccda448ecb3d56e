/*
 * Extracts the selected archive and turns the file browser to the temporary folder holding its
 * members. The result tells whether the browser now shows something else, not whether the
 * extraction succeeded: an archive that has vanished also gives true.
 */
#include "mainwindow/archive_browsing.h"

#include "mainwindow/archives.h"
#include "mainwindow/browser_listing.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/file_browser_window.h"
#include "model/extension_classes.h"
#include "model/main_state.h"
#include "services/settings.h"

bool BrowseExtractedArchive(ArchiveBrowsingPage& page) {
  MainWindowState& main = MainState();
  RunArchiveTool(kArchiveExtract, kArchiveZip, true, true, kClassArchiveMember);
  if (ArchiveTool().LastExtraction.KeptNothing()) {
    // An archive that went while its question was up, the user told so,
    // leaves the list.
    if (main.Quitting || IsRegularFile(main.CurrentPatternPath)) return false;
    DropGoneSelectedFile(page.BrowserLists());
    return true;
  }
  // Saved before the next line overwrites ReadPath, or the way back would be lost.
  main.PreviousFolder = Setting().ReadPath;
  Setting().ReadPath = main.ArchiveTempFolder;
  FileBrowserWindow& window = page.BrowserLists();
  ShowFolderQuietly(window, main.ArchiveTempFolder);
  // Muting ends before the first row is selected, since that selection is what loads the file.
  main.EventsMuted = false;
  page.PointAtPreviousFolder();
  if (window.FileRowCount() > 0) SelectFileRow(window, 0);
  return true;
}
