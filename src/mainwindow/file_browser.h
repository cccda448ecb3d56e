#pragma once
// The file browser's handlers: the drive, folder and file lists, the
// versions column kept in step with the file list, the pointer over the
// rows and the drops. They work on the program-wide state (ReadPath,
// FileToSelect, CurrentPatternPath...) and the page through
// FileBrowserWindow. The list-setting routines are public so that other
// code showing a folder (an extracted archive) takes the same steps.
#include <string>

#include "model/events_muted.h"

class FileBrowserWindow;

// Rows of the file list and of the versions column are 195 twips high.
inline constexpr float kFileRowHeight = 195;

// Main.cD0Dir_Change: lists the folder list's folder (it becomes ReadPath),
// fills the versions column, selects FileToSelect or the first file (and
// so loads it), or shows the no-file page. False when the folder could not
// be listed. Nothing while EventsMuted.
bool FolderChange(FileBrowserWindow& window);

// The folder change after "Leave archive": the archive whose extracted
// files were shown (`archive_name`, a row of the folder) is selected, else
// the first file. A row whose load would ask to open it (an archive at the
// setting Archives 1) is selected without loading it and its page says it
// was not opened: Return or a click on it loads it and asks. Any other row
// is loaded as FolderChange loads it.
bool FolderChangeLeavingArchive(FileBrowserWindow& window, const std::string& archive_name);

// Main.cD0FilAll_PathChange: the file list refilled from ReadPath; the
// thumbnail view is built afresh next time. False when the folder cannot be
// listed (the list is then empty).
bool RefillFileList(FileBrowserWindow& window);

// Points the drive and folder lists at the folder with events muted; false
// when the folder list cannot take it.
bool SetBrowserFolder(FileBrowserWindow& window, const std::string& folder);

// With events muted: the drive and folder lists take the folder, the file
// list is refilled and the versions column emptied and, with the setting
// Versions, filled. Nothing is selected. False when the folder cannot be
// listed.
bool ShowFolderQuietly(FileBrowserWindow& window, const std::string& folder);

// Selects the row of the file list and runs its click.
void SelectFileRow(FileBrowserWindow& window, int row);

// The selected file was found gone (the user was told): the file list and
// the versions column are listed again without it, and the row that took
// its place (the one after it, else the one before) is selected as leaving
// an archive selects one: loaded, or an archive that would ask shown as not
// opened. With no row left, the no-file page.
void DropGoneSelectedFile(FileBrowserWindow& window);

// Main.cD0Drv_Change: the root of the chosen volume is listed; a volume
// that cannot be listed gives message 5 and the samples folder.
void DriveChange(FileBrowserWindow& window);

// Main.cD0Fil_Click: loads the selected file unless it is the one loaded
// (and ForceReload is not set) or is no longer a regular file. The user's
// click: refused while a run holds the window.
void FileClick(FileBrowserWindow& window);

// The user's own click, or Return, on the row already selected: as
// FileClick, and an archive shown without being opened (No to the
// question, or an extraction that failed) is loaded again, so the question
// comes again. A row selected again by code never asks.
void FileRowChosenAgain(FileBrowserWindow& window);

// What the click does past that gate: a run's own steps (the export's next
// file, the search's first hit) load their files through it.
void LoadSelectedFile(FileBrowserWindow& window);

// Keeping the two lists in step.
void FileListScroll(FileBrowserWindow& window);
void VersionClick(FileBrowserWindow& window);
void VersionScroll(FileBrowserWindow& window);

// The pointer over the lists, y in twips from the list's top.
void FileListMouseMove(FileBrowserWindow& window, float y);
void VersionListMouseMove(FileBrowserWindow& window, float y);

// A row of the folder list activated: its folder is listed. A folder the
// system will not open (no permission, gone) is named with the reason in
// message -88, and the lists stay on the folder shown.
void OpenFolderRow(FileBrowserWindow& window, const std::string& folder);

// A path dropped on the folder list: a folder is listed (one that cannot be
// opened is reported as above), anything else is ignored. Nothing changes
// the process's current folder.
void DropOnFolderList(FileBrowserWindow& window, const std::string& path);

// A path dropped on the file list: a supported regular file is selected in
// its folder, which is listed first unless it is the one shown.
void DropOnFileList(FileBrowserWindow& window, const std::string& path);
