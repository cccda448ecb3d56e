#pragma once
// The popup menu of the pattern file list: a right click on a line selects
// (and so loads) its file and opens the menu with the file information,
// reopening, the external programs that fit the file and their options,
// the renames and the wallpaper submenu. The menu's state is computed here
// as plain values; the window builds the menu from them and routes its
// entries back to the handlers below.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/pattern_model.h"

// Lines of the file list are 195 twips high.
inline constexpr float kFileListLineHeight = 195;

// The renames of the menu: through the dialog, to lower, upper and title case.
inline constexpr int kRenameByDialog = 1;
inline constexpr int kRenameLowerCase = 2;
inline constexpr int kRenameUpperCase = 3;
inline constexpr int kRenameTitleCase = 4;

// What the menu shows for the file just loaded.
struct PopupMenuState {
  // m_exe(1..n) with these captions; m_frmt and the separator m_opt(0) are
  // visible exactly when there is at least one.
  std::vector<std::string> ProgramCaptions;
  bool RenamesEnabled = false;    // m_opt(1..4)
  bool WallpaperEnabled = false;  // m_opt(97)
};

// The inputs of the menu's state besides the offered programs.
struct PopupMenuInputs {
  std::string PreviousFolder;  // an extracted archive is browsed when not ""
  std::string ReadPath;
  std::string SamplesFolder;
  std::int16_t PictureViewMode = 0;
};
PopupMenuState PopupMenuStateOf(const PopupMenuInputs& inputs, const std::vector<std::string>& program_captions);

// The line under the pointer (y in twips from the list's top), or -1 when
// it is at or beyond the number of lines.
int FileListLineAt(float y, int top_index, int line_count);

// Whether the loaded file may be handed to external programs: not a
// library or container, not a UXS file.
bool OffersExternalPrograms(std::int16_t selected_file_family, const std::string& path);

// The boards text of a PixelHobby board file of W x H cells: "n - " and the
// text of boards 50 wide (0x5005) or 40 wide (0x5004).
std::string PixelHobbyBoardsText(std::int16_t width, std::int16_t height);

// What the information message shows besides the model.
struct FileInfoInputs {
  std::string Path;         // CurrentPatternPath
  std::string ArchivePath;  // BrowsedArchivePath, "" when none
  std::string FormatName;   // FormatDisplayName
};
// FileInfoText: the name in guillemets, the format, version, date and size,
// and the size and counts of the chart, design or motif.
std::string FileInfoTextOf(const PatternModel& pattern, const FileInfoInputs& inputs);

// The new name of a case rename (2 lower, 3 upper, 4 title case) of a file
// name with its extension.
std::string CaseRenamedName(int kind, const std::string& name);

// What the menu's handlers ask of the main window. The Qt form implements
// it over the file list; tests fake it.
class FileListPopupWindow {
 public:
  virtual ~FileListPopupWindow() = default;
  virtual int FileLineCount() = 0;
  virtual int FileTopLine() = 0;
  virtual int SelectedFileLine() = 0;  // -1 when none
  virtual std::string FileLineText(int line) = 0;
  // Selects the line and runs the list's click, which loads and shows the file.
  virtual void SelectFileLine(int line) = 0;
  // Refills the file list from ReadPath, and the versions column with it.
  virtual void ListRenamedFolder() = 0;
  // Opens the menu at the mouse position and runs the entry chosen.
  virtual void OpenPopupMenu(const PopupMenuState& state) = 0;
  // The rename dialog, modal; the answer in Dialog().
  virtual void ShowRenameDialog() = 0;
  // The external program options dialog, modal.
  virtual void ShowProgramOptionsDialog() = 0;
  virtual void MinimizeWindow() = 0;
  virtual void Repaint() = 0;
  // Gives the file list the focus and puts the mouse pointer on the point
  // (pixels from the list's top-left corner).
  virtual void PointAtFileList(int x, int y) = 0;
};

// Main.cD0Fil_MouseDown: button 2 is the right button.
void FileListMouseDown(FileListPopupWindow& window, int button, float y);
// Main.m_inf_Click: 0 information, 1 reopen.
void InformationEntryClick(FileListPopupWindow& window, int index);
// Main.m_opt_Click: 1..4 rename.
void RenameEntryClick(FileListPopupWindow& window, int index);
// Main.m_exe_Click: starts entry 1..15 of PopupProgramList on the file.
void ProgramEntryClick(FileListPopupWindow& window, int index);
// Main.m_frmt_Click.
void ProgramOptionsEntryClick(FileListPopupWindow& window);
// Main.m_wal_Click: arrangement 1..7 of the loaded pattern.
void WallpaperEntryClicked(FileListPopupWindow& window, int arrangement);
// PointCursorAtSelectedFile.
void PointCursorAtSelectedFile(FileListPopupWindow& window);
