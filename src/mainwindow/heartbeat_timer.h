#pragma once
// One tick of the main window's 10 ms heartbeat, the one place where work
// that must not block the interface is done a little at a time. In order:
// the fade step (and nothing more while quitting); the return of freed
// memory once the reads rest; at most one thumbnail cell; the controls
// dimmed while a run holds the window (and the word on a refused input
// taken back once none does); a deferred preview redraw, which ends the tick; otherwise the
// 0..99 counter advances and the window-size watch, the control upkeep, the
// blinking opener, the drive-list refresh, the palette editor's swatches and
// autofocus run. What the tick does to the window goes through HeartbeatPort,
// so that tests run ticks without a timer.
#include <cstdint>
#include <string>

#include "model/color.h"
#include "services/busy_port.h"

class CommandWindow;
class MainWindowControls;
class MainWindowHost;

// The heartbeat's own values; the counter itself is LayoutRun().HeartbeatTick.
struct HeartbeatState {
  std::int16_t DriveRefreshCounter = 0;  // 0..5: ticks on which the counter became 0
  int SwatchTopIndex = 0;                // -1 asks for every swatch
};

HeartbeatState& Heartbeat();

inline constexpr int kBlinkTicks = 25;
inline constexpr std::int16_t kDriveRefreshCycles = 6;  // of 100 ticks
inline constexpr float kSwatchRowHeight = 195;          // twips

// The state the control upkeep sets; "idle" is no sewing simulation running.
struct ControlUpkeep {
  bool SourceLabelEnabled = false;      // eD0Lgd(0)
  bool FavouritesEnabled = false;       // cBtn(19)
  bool DriveListEnabled = false;        // cD0Drv
  bool SearchButtonEnabled = true;      // cBtn(14)
  bool FolderListEnabled = false;       // cD0Dir
  bool VersionsLabelEnabled = false;    // eD0Lgd(5)
  bool ThumbnailsButtonEnabled = false;  // cBtn(31)
  bool FileListEnabled = false;         // cD0Fil
  bool VersionsListEnabled = false;     // cD0Ver
  bool SearchReportVisible = false;     // cBtn(15)
  bool SewingBarVisible = false;        // cD0Sew
  bool OpenDocumentVisible = false;     // cBtn(25)
};

ControlUpkeep ComputeControlUpkeep(bool file_list_empty);

// The previous-folder button cBtn(11): hidden while the layout runs;
// otherwise shown while an extracted archive is browsed, or an archive with
// members is selected and archives are listed, and no panel is open.
struct PreviousFolderButton {
  bool Visible = false;
  std::string Caption;
};
PreviousFolderButton ComputePreviousFolderButton();

// The folder-list button cBtn(33): an arrow up while the list is expanded.
std::string FolderListButtonCaption();

// The palette editor's colour list with the strip of swatches beside it.
class SwatchStrip {
 public:
  virtual ~SwatchStrip() = default;
  virtual bool StripVisible() = 0;  // the editor panel imD8Pal is shown
  virtual int TopIndex() = 0;
  virtual int ListCount() = 0;
  virtual float ListHeight() = 0;   // twips
  virtual Color ItemColor(int index) = 0;  // the entry's colour, -1 none
  virtual void SetStripRedraw(bool on) = 0;
  // Moves the strip by whole rows: -1 up (the list scrolled down), +1 down.
  virtual void MoveStrip(int rows) = 0;
  virtual void ClearStrip() = 0;
  // The swatch of visible row k: the colour, or for -1 the back colour with "?".
  virtual void DrawSwatch(int row, Color color) = 0;
  virtual void KeepStrip() = 0;  // what was drawn becomes the strip's picture
};

// Keeps the swatches in step with the list's scrolling; a scroll by one row
// moves the strip and draws one row.
void UpdatePaletteSwatches(SwatchStrip& strip);

class HeartbeatPort {
 public:
  virtual ~HeartbeatPort() = default;
  virtual MainWindowHost& Host() = 0;
  virtual MainWindowControls& Controls() = 0;
  virtual CommandWindow& CommandButtons() = 0;

  // Thumbnails.
  virtual bool LeftButtonDown() = 0;
  virtual int FileCount() = 0;         // ListCount of cD0Fil
  virtual float ClientHeight() = 0;    // of the main window, twips
  virtual void DrawThumbnailCell(int index) = 0;

  // Upkeep.
  virtual void SyncVersionsColumn() = 0;  // cD0Ver's top row follows cD0Fil's
  virtual void HidePreviousFolderButton() = 0;
  // Captions are assigned only when they differ from the current one.
  virtual void SetPreviousFolderButton(const PreviousFolderButton& button) = 0;
  virtual void SetFolderListButtonCaption(const std::string& caption) = 0;
  virtual void ApplyControlUpkeep(const ControlUpkeep& upkeep) = 0;
  // Re-reads the mounted volumes into every drive list that exists.
  virtual void RefreshDriveLists() = 0;
  // The editor's swatch strip; nullptr while the editor has no list.
  virtual SwatchStrip* PaletteSwatches() = 0;

  // Autofocus.
  virtual bool ProgramWindowActive() = 0;  // a window of the program is the active one
  virtual ControlHandle ControlUnderPointer() = 0;
  virtual bool IsAutofocusControl(ControlHandle control) = 0;  // registered by the skin
  virtual ControlHandle FocusedControl() = 0;
  virtual bool IsControlEnabled(ControlHandle control) = 0;
  virtual void FocusControl(ControlHandle control) = 0;
};

// Main.cD0Tim_Timer.
void RunHeartbeatTick(HeartbeatPort& port);

// Autofocus: a registered, enabled control under the pointer takes the focus
// while a window of the program is active and no export or search runs.
void AutofocusStep(HeartbeatPort& port);
