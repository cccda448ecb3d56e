#pragma once
// The search panel (side panel 6): filled from the search settings each
// time it opens, and the handlers of its controls, each storing its value
// in the settings at once. The panel's controls are reached through
// SearchPanelView. The panel lives with the main window's logic, not with
// the commands, because it works on the search's own state and the file
// browser, which stand above the command layer; the dispatcher reaches it
// through CommandWindow.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/search_panel_view.h"

class CommandWindow;
struct SearchType;

// What the panel keeps beside the settings: the found-files list's rows
// (the whole vector, which the report, the tool tips and the reselection
// read; the widget may still be filling), the selected row, and the folder
// the browser showed when the panel opened.
struct SearchPanelState {
  std::vector<SearchRow> Rows;
  int SelectedRow = -1;
  std::string FolderBeforeSearch;
  // The criteria block of the last report.
  std::string ReportCriteria;
  // Today, for the date lists; tests set their own day.
  std::function<std::time_t()> Clock;
};
SearchPanelState& SearchPanel();
std::time_t SearchPanelNow();

// AddSearchFileType: "." + the lower-case extension, the current
// TypeLabelSeparator and the kind text with the product as %1.
std::string SearchTypeLabel(const SearchType& type);
// The type list: row 0 (all types) first, then the 49 rows in the order of
// their texts.
std::vector<SearchTypeRow> SearchTypeRows();

// The entries of a list; the year list runs from 1990 to `current_year`.
std::vector<std::string> SearchListTexts(SearchList list, int current_year);

// True when a type is chosen and neither root is refused by
// IsSkippedFolder (both are tested, used or not). With no type chosen the
// last results are forgotten.
bool CanStartSearch();

// Command 14's work on opening (the panel's width is the dispatcher's):
// every control from the settings, with events muted.
void FillSearchPanel(CommandWindow& window, SearchPanelView& view);
// The criteria's controls (roots, types, boxes but Group by type, lists
// but the order, size and name boxes) as the settings hold them, with
// events muted: what a refused choice leaves.
void ShowSearchCriteria(SearchPanelView& view);
// After the slide: a root the search may not enter disables Start search
// and gives message 16, 17 or 18.
void CheckSearchRoots(CommandWindow& window, SearchPanelView& view);

// Main.cD6Drv_Change(i), Main.cD6Dir_Change(i).
void SearchDriveChange(CommandWindow& window, SearchPanelView& view, int root);
void SearchFolderChange(SearchPanelView& view, int root);
// Main.cD6Ext_Click: the row clicked (its tick already toggled).
void SearchTypeClick(SearchPanelView& view, int row);
// Main.cD6Fil_Click for a row chosen (by the user or the code).
void SearchResultClick(SearchPanelView& view, int row);
// Main.cD6Fil_MouseMove, y in twips from the list's top.
void SearchResultMouseMove(SearchPanelView& view, float y);
// The row whose hit is the file shown, selected again after a new fill,
// without reading the file; nothing when none is.
void ReselectShownResult(SearchPanelView& view);
// The tool tip of a found-files row.
std::string SearchResultToolTip(const SearchRow& row);

// The list handlers: cD6Srt, cD6Ori, cD6Siz, cD6Nam, cD6Dat(0..2).
void SearchListClick(CommandWindow& window, SearchPanelView& view, SearchList list, int index);
// Main.cD6Opt_Click(i): the box now checked or not.
void SearchBoxClick(SearchPanelView& view, int index, bool checked);

// The name filter: Enter or leaving stores the trimmed text. In the free
// pattern mode a malformed pattern shows message 10 with the pointer on the
// box; false then.
bool SearchFilterCommit(SearchPanelView& view, const std::string& text);
// True when the free pattern of mode 11 cannot be used (an unclosed "[").
bool SearchFilterMalformed();

// The size boxes: the keys that reach them; Enter or leaving stores the
// number (1..4000), swapping the two when the least is above the largest.
bool SearchSizeKeyAllowed(char key);
void SearchSizeCommit(SearchPanelView& view, int box, const std::string& text);

// A search starts from what the panel shows, however it is started (a
// click, its Alt key, Return): the name filter and the custom size boxes,
// typed and not yet taken by Enter or by leaving them, are taken now as
// leaving them takes them (a malformed free pattern is stored quietly; the
// start refuses it).
void TakeTypedCriteria(SearchPanelView& view);
