#pragma once
// The thumbnail view of the file list: one square cell per file with its
// name below, built, scrolled and left here; the heartbeat draws the cells
// one per tick. Positions are twips of the sheet, whose top T is zero or
// negative once it is scrolled.
//
// Counts, indexes and heights are native integers: a folder of any size
// builds and scrolls. The window keeps the cells it has drawn and paints only
// the visible part of the sheet, so no picture as tall as the sheet exists;
// the kept cells are the cache a later entry with the same column count
// reuses.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The sheet's measures for one thumbnail size (twips; IconOffset pixels).
struct ThumbnailGeometry {
  float ThumbSize = 1500;   // S, the side of a square
  float CellPitchX = 1545;  // S + 45
  float LabelWidth = 1350;  // S - 150: a long name is cut to this
  float CellPitchY = 1800;  // S + 300: square, name and gap
  float MarginLeft = 240;
  float MarginTop = 240;
  float IconOffset = 26;  // centres a 48-pixel icon in the square
};

inline constexpr float kThumbnailMargin = 240;
inline constexpr float kThumbnailScrollUnit = 15;  // twips per unit of the scroll bar
inline constexpr int kThumbnailIconPixels = 48;
inline constexpr int kThumbnailSizeCount = 5;

// The side S of ThumbSiz 1..5 (750, 1125, 1500, 2250, 3000 twips); any
// other value counts as the default 3.
float ThumbnailSizeTwips(int thumb_siz);
ThumbnailGeometry ComputeThumbnailGeometry(int thumb_siz, float twips_per_pixel_x);

// The form-level state of the view (ThumbnailViewActive is MainState()'s,
// the column count LayoutRun()'s).
struct ThumbnailSheetState {
  ThumbnailGeometry Geometry;
  std::vector<bool> Done;  // per list entry: its cell has been drawn
  int NextIndex = 0;       // the entry the timer examines next
  bool Busy = false;       // a cell is being drawn
  int PickedIndex = -1;    // the entry to select when the view is left
  long long SheetHeight = 0;
  long long ScrollMaximum = 0;  // units of 15 twips
  long long Top = 0;            // T: 0 or negative
};

ThumbnailSheetState& Thumbnails();

// Cells per row for a client width W: Int((W - 240 + 45) / (S + 45)), at
// least 1 so that a narrow window still has a column.
int ThumbnailColumnCount(float client_width, const ThumbnailGeometry& g);
// Rows for n files in c columns: n / c rounded up.
long long ThumbnailRowCount(long long files, int columns);
// The sheet's height: the rows with the top margin, at least the client height.
long long ThumbnailSheetHeight(long long rows, const ThumbnailGeometry& g, float client_height);

// The top-left corner of the square of entry i.
struct CellOrigin {
  long long X = 0;
  long long Y = 0;
};
CellOrigin ThumbnailCellOrigin(long long index, int columns, const ThumbnailGeometry& g);

// At least a third of the square lies within the client height: y + T in
// [0, H - S/3] or y + T + S in [S/3, H].
bool IsThumbnailCellVisible(long long index, int columns, const ThumbnailGeometry& g, long long top,
                            float client_height);

// The entry a click at (x, y) of the sheet picks, or -1: a gap belongs to the
// cell left of or above it; the margins, the space right of the last column
// and below the last file pick nothing.
long long ThumbnailIndexAt(double x, double y, int columns, long long files, const ThumbnailGeometry& g);

// The name printed under a square: whole when it is no wider than S, else
// cut by whole characters until at most S - 150 wide, with "..." appended.
std::string CutThumbnailName(const std::string& name, const ThumbnailGeometry& g,
                             const std::function<float(const std::string&)>& text_width);

// What ShowThumbnails asks of the window.
struct ThumbnailSheetBuild {
  ThumbnailGeometry Geometry;
  int Columns = 0;
  long long Files = 0;
  long long Rows = 0;
  long long SheetHeight = 0;
  long long ScrollMaximum = 0;
};

class ThumbnailSheetWindow {
 public:
  virtual ~ThumbnailSheetWindow() = default;
  virtual float SheetClientWidth() = 0;   // twips
  virtual float SheetClientHeight() = 0;  // twips
  virtual int FileCount() = 0;            // ListCount of cD0Fil
  virtual int FileListIndex() = 0;        // -1 when nothing is selected
  // A fresh sheet: the drawn cells are dropped, the squares framed, the
  // names printed, the scroll bar set to the maximum and back to the top.
  virtual void BuildThumbnailSheet(const ThumbnailSheetBuild& build) = 0;
  // Covers the client area (visible and enabled), or hides it keeping its cells.
  virtual void ShowThumbnailSheet(bool shown) = 0;
  virtual void ScrollThumbnailSheet(long long top) = 0;  // T changed: repaint
  // The pointer onto the thumbnails button, which takes the focus.
  virtual void FocusThumbnailsButton() = 0;
  // Sets the list's ListIndex; false when it already had that value (no
  // click event follows).
  virtual bool SelectFileListIndex(int index) = 0;
  virtual void FileListClick() = 0;  // Main.cD0Fil_Click
  virtual void ProcessSheetEvents() = 0;
};

inline constexpr int kThumbnailsLeave = 0;
inline constexpr int kThumbnailsRebuild = -1;
inline constexpr int kThumbnailsEnter = -2;

// ShowThumbnails(mode): -2 enters (the list's selection becomes the picked
// entry), -1 rebuilds, 0 leaves: the sheet is hidden, its cells kept, and the
// picked file selected and loaded through the list's click handler.
void ShowThumbnails(ThumbnailSheetWindow& window, int mode);

// Main.cD0Thmb_MouseDown: any button; ignored while a cell is drawn.
void ThumbnailSheetMouseDown(ThumbnailSheetWindow& window, double x, double y);

// The scroll bar's Change and Scroll: the value in units of 15 twips.
void ThumbnailScrollChanged(ThumbnailSheetWindow& window, long long value);

// Main.m_thm_Click: entries 0..4 choose ThumbSiz = index + 1 and rebuild when
// it changed; any other index (the leave entry) does nothing.
void ThumbnailSizeChosen(ThumbnailSheetWindow& window, int index);
