#pragma once
// Program-wide values of the main window, the file browser and the loader
// that the rest of the program reads or writes. Set by the start-up unless a
// comment says otherwise.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/one_based_list.h"
#include "model/color.h"
#include "model/record_limits.h"

// One external program of External.txt.
struct ExternalProgram {
  std::int16_t USERID = 0;
  // Code lists such as \01\18\ of the format families, sub-formats and versions
  // it takes; empty sub-formats or versions take any.
  std::string FILTYP;
  std::string FILSUB;
  std::string FILVER;
  std::string EXEFLD;  // its folder, ending in '/' unless empty
  std::string EXELBL;  // label
  std::string EXEVER;  // version label
  std::string EXEFIL;  // executable names, separated by commas, tried in order
  std::uint8_t EXEMOD = 0;  // 1 short program path, 2 short file path, 4 quoted file path, 8 minimise
};

// One program offered in the file list's popup menu.
struct PopupProgram {
  std::int16_t TableEntry = 0;
  std::string Label;
  std::string VersionLabel;
  std::uint8_t Options = 0;
  std::string ExecutablePath;
};

template <std::size_t N>
constexpr std::array<std::uint32_t, N> AllVersionBits() {
  std::array<std::uint32_t, N> bits{};
  bits.fill(0xFFFFFFFFu);
  return bits;
}

struct MainWindowState {
  // Folders and files (no trailing separator unless said otherwise).
  std::string ProgramFolder;
  std::string DataFolder;
  // Why the start could not make the data folder (errno: a home on a
  // read-only disk), 0 when it was there or made.
  int DataFolderError = 0;
  std::string InstanceTempFolder;
  std::string LanguagesFolder;
  std::string FlossFolder;
  std::string TexturesFolder;
  std::string HelpFolder;
  std::string SoundsFolder;
  std::string SamplesFolder;
  std::string ShapesFolder;  // ProgramFolder + "/Shapes": the user cross shapes
  std::string SettingsFolder;
  std::string WebFolder;
  std::string MachineTexturesFolder;  // TexturesFolder + "/Machine"
  // The user's documents folder (the home folder when there is none). The
  // files the program keeps for the user past Quit are there or below it:
  // the default exports folder, the search reports, the printed PDF files.
  std::string DocumentsFolder;
  // The user's home folder, where a printed PDF file goes when the documents
  // folder has gone since the start.
  std::string HomeFolder;
  std::string ExportsFolder;
  // The search reports, kept past Quit where the user finds them.
  std::string SearchReportsFolder;
  // The private root of the instances' work folders, and this instance's
  // archive extracts (InstanceTempFolder + "/Archive").
  std::string WorkRoot;
  std::string ArchiveTempFolder;
  std::string SettingsFilePath;
  std::string FolderHistoryPath;
  std::string ExternalProgramsPath;
  std::string WallpaperPath;
  std::string SevenZipPath;  // the archive tool, started from argument lists
  std::string DmcTablePath;
  std::string DmcCodesPath;
  std::array<std::string, 4> PreviewLayerPaths;  // Prv1.bmp .. Prv4.bmp
  std::string PageImagePattern;  // Prn?.bmp, '?' the page number

  // Geometry: twips per screen pixel are fixed at 96 dpi so that pictures
  // and exports look the same on every screen.
  float TwipsPerPixelX = 15;
  float TwipsPerPixelY = 15;
  std::int32_t MinWindowWidth = 0;
  std::int32_t MinWindowHeight = 0;

  bool MainWindowReady = false;
  bool Quitting = false;  // the Quit command has begun; the timer only fades
  bool TestMenuOpenedByKey = false;

  // Browser and loader.
  std::string CurrentPatternPath;
  std::string CommandLine;  // the whole command line, quotes removed
  std::string PreviousFolder;
  std::string FileToSelect;  // the file the first listing selects (long name)
  bool ThumbnailViewActive = false;
  bool SearchRunning = false;
  bool ArchiveExtracted = false;  // the archive tool extracted files in this run
  // The browser's archive tool lists or extracts an archive: the event loop
  // turns meanwhile, and Quit must neither remove the work folder the tool
  // writes into nor unload the window under the code that waits for it.
  bool BrowserArchiveToolRuns = false;
  // Of these, the browser's extraction, which Escape stops.
  bool BrowserExtractionRuns = false;
  // The read of the shown file lets the event loop turn for its progress:
  // no click may load another file under it, nor Quit unload the window.
  bool ShownFileReadRuns = false;
  std::int16_t SelectedFileFamily = 0;
  bool PatternDisplayed = false;        // the preview shows the loaded pattern
  bool ReadNotFinished = false;         // a reader took the shown file but failed on its way
  bool ReadTooLarge = false;            // the shown file is larger than any pattern file and was not read
  ReadLimit ReadLimitMet = ReadLimit::kNone;  // the reader stopped the shown file's read at a limit of the program
  int ReadOpenError = 0;                // the system's error number when the shown file could not be opened
  bool ArchiveSkippedInExport = false;  // an export met an archive and left it
  std::int16_t ArchiveMemberCount = 0;
  std::vector<std::string> ArchiveMembers;  // their names, as the archive listing fills them
  // The archive tool did not list the archive listed last for the member
  // list (ArchiveTool().MemberListing says why).
  bool ArchiveUnreadable = false;
  bool ScanOnlyMode = false;  // the versions column probes files
  bool SizeOnlyMode = false;  // the full search probes candidates
  bool EventsMuted = false;   // the code itself is setting controls
  // The file browser: reload the selected file even when it is the one
  // loaded; the archive whose extract is browsed ("" when none).
  bool ForceReload = false;
  std::string BrowsedArchivePath;

  // Display.
  float PreviewCellSize = 0;
  Color PreviewBackColor = 0;
  float NeedleMarkerOffset = 120;
  // The preview area, set by the layout (twips).
  float PreviewAreaWidth = 0;
  float PreviewAreaHeight = 0;
  std::int16_t PalettePageRows = 0;  // colour key rows per palette page
  std::int16_t InfoPageMode = -1;    // the information page shown, -1 none
  std::int16_t LastInfoPageMode = 0;
  // The side panel shown (0 none) in the low 7 bits; bit 128 its width
  // chosen with its More button.
  std::int16_t OpenPanelState = 0;
  bool RedrawPending = false;
  std::int16_t OutputTarget = 0;  // 0 screen and exports, 1 printing and print preview
  // Behind a transparent preview: the system's button-face colour when no
  // window texture is chosen, else the texture's average colour (set by the
  // window's skin).
  Color ButtonFaceColor = 0xF0F0F0;
  Color TextureAverageColor = 0xF0F0F0;
  std::string FileInfoText;
  // The display's texts of the loaded pattern: the caption above the
  // preview, and its format part without the version.
  std::string PatternCaption;
  std::string FormatDisplayName;
  std::array<bool, 2> NoticesShown{};

  // Floss tables found at start-up.
  bool DmcTableFound = false;
  bool DmcCodesFound = false;

  // Versions that may be read per import family (1..32) and written per
  // export family (1..16); entry 0 unused. Every bit is set until the
  // start-up clears those of the formats whose tables are missing.
  std::array<std::uint32_t, 33> ImportVersionMask = AllVersionBits<33>();
  std::array<std::uint32_t, 17> ExportVersionMask = AllVersionBits<17>();

  // Search.
  std::int32_t SearchResultCount = 0;
  // The file list shows the found files of a finished search (a language
  // change clears it).
  bool SearchResultsShown = false;
  std::array<std::string, 2> SearchFolders;
  std::vector<std::string> SearchMasks;  // "*.EXT", pattern masks first
  std::int16_t SearchPatternMaskCount = 0;

  // External programs.
  OneBasedList<ExternalProgram> ExternalProgramTable;
  bool ExternalProgramsLoaded = false;
  OneBasedList<PopupProgram> PopupProgramList;
};

MainWindowState& MainState();

// A file of this instance's work folder; "" while the instance has none (it
// could not be made or locked), so that nothing is written elsewhere in its
// place: not at the root, nor in the current folder.
inline std::string InstanceWorkFile(std::string_view name) {
  const std::string& folder = MainState().InstanceTempFolder;
  return folder.empty() ? std::string() : folder + "/" + std::string(name);
}

// The side panel shown, 0 none (OpenPanelState without its width bit).
inline int ShownPanel() { return MainState().OpenPanelState & 0x7F; }
