#pragma once
// The controls of the search panel (side panel 6) as its logic drives them.
// The view only shows: setting a value or a selection here raises no event;
// the window passes the user's own choices to the handlers of
// search_panel.h. The Qt panel implements it; tests fake it.
#include <string>
#include <vector>

#include "mainwindow/search_results.h"

class FileBrowserWindow;

// The drop-down lists of the panel.
enum class SearchList {
  kOrder,        // cD6Srt
  kOrientation,  // cD6Ori
  kSize,         // cD6Siz
  kName,         // cD6Nam
  kDateMode,     // cD6Dat(0)
  kMonth,        // cD6Dat(1)
  kYear,         // cD6Dat(2)
};
inline constexpr int kSearchListCount = 7;

// Controls the mouse pointer is put on.
enum class SearchControl {
  kDriveList0,
  kDriveList1,
  kFolderList0,
  kFolderList1,
  kFilterBox,
  kMonthList,
  kYearList,
};

// One row of the type list: its text and its type number (0 all types).
struct SearchTypeRow {
  std::string Text;
  int Type = 0;
};

class SearchPanelView {
 public:
  virtual ~SearchPanelView() = default;

  // The two roots (cD6Drv(i), cD6Dir(i)): the drive list takes the volume
  // of the folder and the folder list the folder; false, keeping what it
  // showed, when the folder cannot be listed.
  virtual bool SetRootFolder(int root, const std::string& folder) = 0;
  virtual std::string RootFolder(int root) = 0;  // the folder list's path
  virtual std::string RootDrive(int root) = 0;   // the chosen volume's root
  virtual bool RootHasFolders(int root) = 0;
  virtual void SetRootEnabled(int root, bool enabled) = 0;
  virtual void FocusRootFolders(int root) = 0;

  // Lists: entries in the order given; index -1 selects nothing.
  virtual void SetListEntries(SearchList list, const std::vector<std::string>& texts) = 0;
  virtual void SelectListEntry(SearchList list, int index) = 0;
  virtual void SetListEnabled(SearchList list, bool enabled) = 0;

  // Labels eD6Lgd(0..11): dimmed or not; a caption.
  virtual void SetLabelEnabled(int label, bool enabled) = 0;
  virtual void SetLabelCaption(int label, const std::string& caption) = 0;

  // Check boxes cD6Opt(0..3) with their labels eD6Opt.
  virtual void SetBoxChecked(int index, bool checked) = 0;
  virtual void SetBoxEnabled(int index, bool enabled) = 0;

  // The type list cD6Ext, row 0 first; a row's tick is its selection.
  virtual void SetTypeRows(const std::vector<SearchTypeRow>& rows) = 0;
  virtual void SetTypeRowChecked(int row, bool checked) = 0;
  virtual bool TypeRowChecked(int row) = 0;
  virtual int TypeRowCount() = 0;
  virtual void ScrollTypesTo(int row) = 0;

  // The custom size boxes cD6Szc(0), cD6Szc(1); the text a box shows,
  // typed or set.
  virtual void SetSizeText(int box, const std::string& text) = 0;
  virtual std::string SizeText(int box) = 0;
  virtual void SetSizeEnabled(int box, bool enabled) = 0;
  virtual void SelectAllSizeText(int box) = 0;

  // The name filter box cD6Flt.
  virtual void SetFilterText(const std::string& text) = 0;
  virtual std::string FilterText() = 0;
  virtual void SetFilterEnabled(bool enabled) = 0;
  virtual void SelectAllFilterText() = 0;

  // The found-files list cD6Fil: a new fill replaces the rows (and one
  // still under way); selecting a row not yet listed selects it once it is.
  virtual void ShowResultRows(const std::vector<SearchRow>& rows) = 0;
  virtual void SelectResultRow(int row) = 0;
  virtual void SetResultsEnabled(bool enabled) = 0;
  virtual int ResultTopRow() = 0;
  // The list's own pointer over a row, the default elsewhere; the tool tip.
  virtual void SetResultPointer(bool over_row, const std::string& tool_tip) = 0;

  // The progress bar cD6Bar; pending events run in ProcessEvents.
  virtual void ShowProgressBar(bool visible) = 0;
  virtual void SetProgress(double fraction) = 0;
  virtual void ProcessEvents() = 0;

  // Command buttons 13, 15 and 16 of the panel.
  virtual void SetButtonEnabled(int index, bool enabled) = 0;
  virtual bool ButtonEnabled(int index) = 0;

  virtual void PointAt(SearchControl control) = 0;

  // The browsing page a found file is opened in, and the report's viewer.
  virtual FileBrowserWindow& Browser() = 0;
  virtual ReportViewerPort& ReportViewer() = 0;
};
