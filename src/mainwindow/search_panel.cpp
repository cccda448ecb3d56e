/*
 * Fills the search panel from the settings and writes the user's changes back to them, so the
 * criteria are kept in the settings and not in the controls. The handlers for folders, types,
 * lists and boxes return at once while events are muted, and the code that fills the panel mutes
 * them so that it does not answer its own changes. A click on a found file goes from the row to
 * its record in SearchRun().Results and steers the file browser there. CanStartSearch decides
 * after a change of folders or types whether the start button is lit. Rows, selection and clock
 * are shared through SearchPanel().
 */
#include "mainwindow/search_panel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/ascii_case.h"
#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "base/text_fields.h"
#include "base/utf8_characters.h"
#include "base/value_helpers.h"
#include "commands/command_window.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/file_browser_window.h"
#include "mainwindow/search_criteria.h"
#include "mainwindow/search_results.h"
#include "mainwindow/search_state.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "model/skipped_folders.h"
#include "services/disk_answers.h"
#include "services/busy_cursor.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;

constexpr int kPanelTypeCount = static_cast<int>(kSearchTypes.size());
constexpr int kFirstYear = 1990;
constexpr int kLargestSide = 4000;

bool Muted() { return MainState().EventsMuted; }

std::tm LocalToday() {
  // Today comes through SearchPanelNow, so a clock set in the panel state also moves the year list
  // and the future-date check.
  const std::time_t now = SearchPanelNow();
  std::tm today{};
  localtime_r(&now, &today);
  return today;
}
int CurrentYear() { return LocalToday().tm_year + 1900; }
int CurrentMonth() { return LocalToday().tm_mon + 1; }

std::vector<std::string> KeyTexts(std::uint16_t first, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(GetText(static_cast<std::uint16_t>(first + i)));
  return texts;
}

// The entry 0 "any" followed by count texts from `first`.
std::vector<std::string> CriterionTexts(std::uint16_t first, int count) {
  std::vector<std::string> texts{GetText(tk::kAnyCriterion)};
  for (std::string& text : KeyTexts(first, count)) texts.push_back(std::move(text));
  return texts;
}

// "/a/b.pat" gives "/a" and "/b.pat" gives "/"; a path without a slash has no folder and gives an
// empty text.
std::string PanelFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The entry of a list the settings choose.
int ChosenEntry(SearchList list) {
  const Settings& s = Setting();
  switch (list) {
    case SearchList::kOrder: return s.SrcOrder;
    case SearchList::kOrientation: return s.SrcPtOri;
    case SearchList::kSize: return s.SearchSizeCriterion[0];
    case SearchList::kName: return s.SrcFiNam;
    case SearchList::kDateMode: return s.SearchDateCriterion[0];
    // Months and years are stored as themselves but listed from entry 0: month 3 is entry 2, and
    // 2015 is entry 25 because 1990 comes first.
    case SearchList::kMonth: return s.SearchDateCriterion[1] - 1;
    case SearchList::kYear: return s.SearchDateCriterion[2] - kFirstYear;
  }
  return -1;
}

// The ticks of the type list's rows as the settings choose the types; row
// 0 ticked exactly when all are.
void ShowTypeTicks(SearchPanelView& view, const std::vector<SearchTypeRow>& rows) {
  for (std::size_t row = 1; row < rows.size(); ++row) {
    // Rows are sorted by text, so the type comes from the row's record and not from its place; it
    // counts from 1, the type bits from 0.
    view.SetTypeRowChecked(static_cast<int>(row), IsSearchTypeSelected(rows[row].Type - 1));
  }
  view.SetTypeRowChecked(0, IsSearchTypeSelected(-kPanelTypeCount));
}

// The enabled rules that follow from the criteria.
void EnableSizeBoxes(SearchPanelView& view) {
  const bool custom = Setting().SearchSizeCriterion[0] == 5;
  for (int box = 0; box < 2; ++box) {
    // A fixed class shows its own bounds in the two dimmed boxes; box 0 asks for bound 1, box 1
    // for bound 2.
    view.SetSizeText(box, std::to_string(GetSearchSizeBound(Setting(), box + 1)));
    view.SetSizeEnabled(box, custom);
    view.SetLabelEnabled(5 + box, custom);
  }
}

// Mode 0 tests no name, and only mode 11 reads the filter as a pattern, so the pattern help is lit
// for that mode alone.
void EnableNameControls(SearchPanelView& view) {
  const int mode = Setting().SrcFiNam;
  view.SetFilterEnabled(mode != 0);
  view.SetButtonEnabled(16, mode == 11);
}

void EnableDateLists(SearchPanelView& view) {
  const int mode = Setting().SearchDateCriterion[0];
  const bool month = IsBetween(mode, 1, 3);
  view.SetListEnabled(SearchList::kMonth, month);
  view.SetLabelEnabled(10, month);
  view.SetListEnabled(SearchList::kYear, mode != 0);
  view.SetLabelEnabled(11, mode != 0);
}

void EnableStartControls(SearchPanelView& view, bool can) {
  view.SetListEnabled(SearchList::kOrder, can);
  view.SetBoxEnabled(0, can);
  view.SetButtonEnabled(13, can);
}

// A refill of the list in the chosen order and grouping, with the shown
// file's row selected again; nothing is read.
void RefillResults(SearchPanelView& view) {
  MainWindowState& main = MainState();
  if (!main.SearchResultsShown || main.SearchResultCount <= 0) return;
  SetBusyCursor(true);
  SearchPanel().Rows = FillSearchResults(SearchRun().Results, Setting().SrcOrder, Setting().SrcGroup);
  // The old row number means nothing in the new order; ReselectShownResult finds the row again,
  // and -1 remains if the shown file is not among them.
  SearchPanel().SelectedRow = -1;
  view.ShowResultRows(SearchPanel().Rows);
  SetBusyCursor(false);
  ReselectShownResult(view);
}

// The date may not lie ahead of today; only the current year can.
void KeepDateInPast(SearchPanelView& view) {
  std::array<std::int16_t, 3>& date = Setting().SearchDateCriterion;
  const int year = CurrentYear();
  const int month = CurrentMonth();
  if (date[2] != year) return;
  // The lists are corrected below, and unmuted that could come back through SearchListClick into
  // this function.
  EventsMutedScope muted;
  // "After" a month needs that whole month to have passed: in June the latest choice is May, and
  // in January it is December of the year before.
  if (date[0] == 2 && date[1] >= month) {
    ShowMessage(message_code::kFutureDate);
    if (month == 1) {
      date[1] = 12;
      date[2] = static_cast<std::int16_t>(year - 1);
    } else {
      date[1] = static_cast<std::int16_t>(month - 1);
    }
    view.SelectListEntry(SearchList::kMonth, date[1] - 1);
    view.SelectListEntry(SearchList::kYear, date[2] - kFirstYear);
    view.PointAt(SearchControl::kMonthList);
  } else if (date[0] == 3 && date[1] > month) {
    ShowMessage(message_code::kFutureDate);
    date[1] = static_cast<std::int16_t>(month);
    view.SelectListEntry(SearchList::kMonth, date[1] - 1);
    view.PointAt(SearchControl::kMonthList);
  } else if (date[0] == 6 && month < 7) {
    // The second half of the current year has not begun before July, so the year goes back by one.
    ShowMessage(message_code::kFutureDate);
    date[2] = static_cast<std::int16_t>(year - 1);
    view.SelectListEntry(SearchList::kYear, date[2] - kFirstYear);
    view.PointAt(SearchControl::kYearList);
  }
}

void StoreSearchFilter(SearchPanelView& view, const std::string& text) {
  // Setting and box get the same trimmed text; TakeTypedCriteria later tells new typing by a
  // difference between the two.
  Setting().SrcFiFlt = std::string(TrimBlanks(text));
  view.SetFilterText(Setting().SrcFiFlt);
  view.SelectAllFilterText();
}

}  // namespace

SearchPanelState& SearchPanel() {
  static SearchPanelState state;
  return state;
}

std::time_t SearchPanelNow() {
  const auto& clock = SearchPanel().Clock;
  return clock ? clock() : std::time(nullptr);
}

std::string SearchTypeLabel(const SearchType& type) {
  return FormatTypeLabel(type.Extension, type.KindKey, type.Product, "", "");
}

std::vector<SearchTypeRow> SearchTypeRows() {
  // Row numbers depend on the sorted texts, so callers go through Type, where 1 is the first entry
  // of kSearchTypes and 0 the row for all types.
  std::vector<SearchTypeRow> rows;
  for (int n = 1; n <= kPanelTypeCount; ++n) {
    rows.push_back({SearchTypeLabel(kSearchTypes[static_cast<std::size_t>(n - 1)]), n});
  }
  // A sorted list: rows in the order of their texts.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SearchTypeRow& a, const SearchTypeRow& b) { return LessWithoutCase(a.Text, b.Text); });
  // Put in after the sort so that it stays on top whatever its text is.
  rows.insert(rows.begin(), {GetText(tk::kAllSearchTypes), 0});
  return rows;
}

// The place of a text is the value the settings store, except for months and years, which
// ChosenEntry converts. For the criteria, entry 0 is "any" and the others follow the mode numbers,
// so their order is tied to the tests in MatchesSearchCriteria. A current_year before 1990 gives
// an empty year list.
std::vector<std::string> SearchListTexts(SearchList list, int current_year) {
  switch (list) {
    case SearchList::kOrder: {
      std::vector<std::string> texts = KeyTexts(tk::kSortByName, 3);
      texts.push_back(GetText(tk::kSortByVersion));
      return texts;
    }
    case SearchList::kOrientation: return CriterionTexts(tk::kOrientationPortrait, 4);
    case SearchList::kSize: return CriterionTexts(tk::kSizeSmall, 5);
    case SearchList::kName: return CriterionTexts(tk::kNameBeginsWith, 11);
    case SearchList::kDateMode: return CriterionTexts(tk::kDateBefore, 6);
    case SearchList::kMonth: {
      std::vector<std::string> texts;
      for (int m = 1; m <= 12; ++m) texts.push_back(std::to_string(m));
      return texts;
    }
    case SearchList::kYear: {
      std::vector<std::string> texts;
      for (int y = kFirstYear; y <= current_year; ++y) texts.push_back(std::to_string(y));
      return texts;
    }
  }
  return {};
}

// Asking also changes state: with no type chosen the found files no longer count as shown, and
// their number is set to 0. A root that is a skipped folder makes the answer no but leaves the
// found files alone.
bool CanStartSearch() {
  const std::array<std::int32_t, 2>& bits = Setting().SearchTypeBits;
  bool can = bits[0] > 0 || bits[1] > 0;
  if (!can) {
    MainState().SearchResultsShown = false;
    MainState().SearchResultCount = 0;
  }
  for (const std::string& root : MainState().SearchFolders) can = can && !IsSkippedFolder(root, false);
  return can;
}

void FillSearchPanel(CommandWindow& window, SearchPanelView& view) {
  MainWindowState& main = MainState();
  Settings& s = Setting();
  SearchPanelState& panel = SearchPanel();
  const int year = CurrentYear();
  {
    // Filling the lists and ticks could otherwise run the handlers, which write to the very
    // settings being shown.
    EventsMutedScope muted;
    // The roots: a folder gone becomes the current directory.
    const std::string current = CurrentFolder();
    for (int root = 0; root < 2; ++root) {
      std::string& folder = main.SearchFolders[static_cast<std::size_t>(root)];
      if (folder.empty() || !FolderExists(folder)) {
        ShowMessage(root == 0 ? message_code::kFirstSearchFolderMissing : message_code::kSecondSearchFolderMissing);
        folder = current;
        window.MovePointerToButton(14);
      }
      // A volume that cannot be listed leaves the current directory.
      if (!view.SetRootFolder(root, folder)) {
        folder = current;
        // The panel and SearchFolders must name the same folder, so both are set back to the
        // current one.
        view.SetRootFolder(root, folder);
      }
    }
    view.SetBoxChecked(2, s.SrcBothP);
    view.SetRootEnabled(1, s.SrcBothP);
    view.SetBoxChecked(3, s.SrcQuick);

    // The type list, a tab between extension and kind.
    CatalogState().TypeLabelSeparator = "\t";
    const std::vector<SearchTypeRow> rows = SearchTypeRows();
    view.SetTypeRows(rows);
    ShowTypeTicks(view, rows);
    view.ScrollTypesTo(0);

    // The found files stay while they are shown.
    view.SetLabelCaption(2, GetText(tk::kFoundFilesLabel));
    if (main.SearchResultsShown) {
      if (main.SearchResultCount > 0) {
        view.SetLabelCaption(2, GetText(tk::kFoundFilesCount, " " + std::to_string(main.SearchResultCount)));
      }
    } else {
      panel.Rows.clear();
      panel.SelectedRow = -1;
      view.ShowResultRows({});
      view.SetResultsEnabled(false);
      view.SetLabelEnabled(2, false);
    }
    view.SetBoxChecked(1, s.SrcRdArc);

    const auto fill = [&](SearchList list) {
      view.SetListEntries(list, SearchListTexts(list, year));
      view.SelectListEntry(list, ChosenEntry(list));
    };
    fill(SearchList::kOrder);
    view.SetBoxChecked(0, s.SrcGroup);
    fill(SearchList::kOrientation);
    fill(SearchList::kSize);
    EnableSizeBoxes(view);
    fill(SearchList::kName);
    view.SetFilterText(s.SrcFiFlt);
    EnableNameControls(view);
    fill(SearchList::kDateMode);
    // The reader keeps month and year in range; the year list ends today.
    s.SearchDateCriterion[1] = ClampValue<std::int16_t>(s.SearchDateCriterion[1], 1, 12);
    s.SearchDateCriterion[2] = ClampValue<std::int16_t>(s.SearchDateCriterion[2], kFirstYear, static_cast<std::int16_t>(year));
    // Filled only after the clamp, so that the chosen entry exists: a stored year beyond the
    // current one is first cut to it.
    fill(SearchList::kMonth);
    fill(SearchList::kYear);
    EnableDateLists(view);
  }
  // CanStartSearch may clear the shown results, so it runs before they are looked at below.
  EnableStartControls(view, CanStartSearch());
  // Must be set before the click below, which copies it into PreviousFolder for a file inside an
  // archive.
  panel.FolderBeforeSearch = !main.PreviousFolder.empty() ? main.PreviousFolder : s.ReadPath;
  if (main.SearchResultCount > 0 && CanStartSearch() && main.SearchResultsShown && panel.SelectedRow >= 0 &&
      panel.SelectedRow < static_cast<int>(panel.Rows.size())) {
    SearchResultClick(view, panel.SelectedRow);
  }
}

// Shows changed settings on a panel that FillSearchPanel has already filled: it sets folders,
// ticks, selections and texts, but leaves the list entries, the enabled states and the found files
// alone.
void ShowSearchCriteria(SearchPanelView& view) {
  EventsMutedScope muted;
  const Settings& s = Setting();
  for (int root = 0; root < 2; ++root) view.SetRootFolder(root, MainState().SearchFolders[static_cast<std::size_t>(root)]);
  view.SetBoxChecked(1, s.SrcRdArc);
  view.SetBoxChecked(2, s.SrcBothP);
  view.SetBoxChecked(3, s.SrcQuick);
  ShowTypeTicks(view, SearchTypeRows());
  for (SearchList list : {SearchList::kOrientation, SearchList::kSize, SearchList::kName, SearchList::kDateMode,
                          SearchList::kMonth, SearchList::kYear})
    view.SelectListEntry(list, ChosenEntry(list));
  for (int box = 0; box < 2; ++box) view.SetSizeText(box, std::to_string(GetSearchSizeBound(s, box + 1)));
  view.SetFilterText(s.SrcFiFlt);
}

void CheckSearchRoots(CommandWindow& window, SearchPanelView& view) {
  const std::array<std::string, 2>& roots = MainState().SearchFolders;
  // k is 1 for the first root, 2 for the second and 3 for both, which picks message 16, 17 or 18.
  const int k = (IsSkippedFolder(roots[0], false) ? 1 : 0) + (IsSkippedFolder(roots[1], false) ? 2 : 0);
  if (k == 0) return;
  view.SetButtonEnabled(13, false);
  ShowMessage(15 + k);
  window.MovePointerToButton(14);
}

void SearchDriveChange(CommandWindow& window, SearchPanelView& view, int root) {
  (void)window;
  if (Muted()) return;
  const std::string drive = view.RootDrive(root);
  if (view.SetRootFolder(root, drive)) {
    SearchFolderChange(view, root);
    if (!Setting().CtlFocus && view.RootHasFolders(root)) view.FocusRootFolders(root);
    return;
  }
  ShowDriveUnreadable(drive);
  view.PointAt(root == 0 ? SearchControl::kDriveList0 : SearchControl::kDriveList1);
  {
    EventsMutedScope muted;
    view.SetRootFolder(root, CurrentFolder());
  }
  // Called after the muted block has ended, because SearchFolderChange returns at once while
  // events are muted and the fallback folder would not be stored.
  SearchFolderChange(view, root);
}

void SearchFolderChange(SearchPanelView& view, int root) {
  if (Muted()) return;
  const std::string folder = view.RootFolder(root);
  // A refused folder is stored as well; CanStartSearch then finds it there and keeps the start
  // button dark.
  MainState().SearchFolders[static_cast<std::size_t>(root)] = folder;
  if (IsSkippedFolder(folder, false)) {
    ShowMessage(root == 0 ? message_code::kFirstSearchFolderRefused : message_code::kSecondSearchFolderRefused);
    view.PointAt(root == 0 ? SearchControl::kFolderList0 : SearchControl::kFolderList1);
  }
  view.SetButtonEnabled(13, CanStartSearch());
}

void SearchTypeClick(SearchPanelView& view, int row) {
  if (Muted()) return;
  {
    EventsMutedScope muted;
    view.ScrollTypesTo(row);
    // The types are cleared and then rebuilt from the ticks, so the ticks decide even for rows
    // that were not clicked.
    SelectSearchType(-1);
    const int count = view.TypeRowCount();
    if (row != 0) {
      // The type of every ticked row; row 0 ticked exactly when all are.
      const std::vector<SearchTypeRow> rows = SearchTypeRows();
      bool all = true;
      for (int r = 1; r < count && r < static_cast<int>(rows.size()); ++r) {
        if (view.TypeRowChecked(r)) {
          SelectSearchType(rows[static_cast<std::size_t>(r)].Type - 1);
        } else {
          all = false;
        }
      }
      view.SetTypeRowChecked(0, all);
    } else {
      // A click on row 0 ticks all the rows, whatever its own tick was.
      for (int r = 0; r < count; ++r) view.SetTypeRowChecked(r, true);
      SelectSearchType(-2);
    }
  }
  EnableStartControls(view, CanStartSearch());
}

// Opens a found file through the file browser: the folder first, then the archive path, then the
// row with the file's name. PanelSearchWindow calls it for the first hit, and FillSearchPanel for
// the one selected before. Unlike the other handlers it does not test for muted events.
void SearchResultClick(SearchPanelView& view, int row) {
  SearchPanelState& panel = SearchPanel();
  if (row < 0 || row >= static_cast<int>(panel.Rows.size())) return;
  const int record = panel.Rows[static_cast<std::size_t>(row)].Record;
  // Records count from 1; a row without a valid record opens nothing and leaves the selection as
  // it was.
  if (record < 1 || record > SearchRun().ResultCount()) return;
  // A copy, because the calls below run browser code and the details must last to the end.
  const SearchResult hit = SearchRun().Results[record];
  panel.SelectedRow = row;
  view.SelectResultRow(row);

  MainWindowState& main = MainState();
  FileBrowserWindow& browser = view.Browser();
  const std::string folder = PanelFolderOf(hit.Path);
  // ShowFolderQuietly mutes the browser's handlers while the lists change.
  ShowFolderQuietly(browser, folder);
  main.BrowsedArchivePath = hit.ArchivePath;
  // A file from an archive keeps the folder from before the search here; for a plain file the
  // field is emptied.
  main.PreviousFolder = hit.ArchivePath.empty() ? std::string() : panel.FolderBeforeSearch;
  browser.Refresh();

  browser.SetSelectedFileRow(-1);
  main.CurrentPatternPath.clear();
  const std::string name = SplitPath(kSplitFileName, hit.Path);
  int found = 0;
  for (int r = 0; r < browser.FileRowCount(); ++r) {
    if (browser.FileRowText(r) == name) {
      found = r;
      break;
    }
  }
  // A row of the found files opens its file also as the search's own last
  // step, while the search still holds the window (the list is dimmed for
  // the user meanwhile).
  if (found < browser.FileRowCount()) {
    browser.SetSelectedFileRow(found);
    LoadSelectedFile(browser);
  }
  browser.EnableFileControls(true);
  browser.ResetMemberList();
}

std::string SearchResultToolTip(const SearchRow& row) {
  const SearchResult& hit = SearchRun().Results[row.Record];
  std::string tip = " ";
  // A file in an archive is named by its archive, not by the folder it was extracted to:
  // "/p/a.zip->rose.pat".
  tip += hit.ArchivePath.empty() ? hit.Path : hit.ArchivePath + "->" + SplitPath(kSplitFileName, hit.Path);
  tip += " - " + hit.Version + " - ";
  // With quick search set the tip leaves the dimensions out; a design gives them in mm, another
  // file as plain counts.
  if (!Setting().SrcQuick) {
    tip += hit.IsDesign ? DesignSideText(hit.Width) + "×" + DesignSideText(hit.Height) + " mm - "
                        : std::to_string(hit.Width) + "×" + std::to_string(hit.Height) + " - ";
  }
  tip += FormatDateTimeShort(hit.FileDate) + " - " + GetText(tk::kInfoBytes, FormatCount(hit.FileSize)) + " ";
  return tip;
}

void SearchResultMouseMove(SearchPanelView& view, float y) {
  const std::vector<SearchRow>& rows = SearchPanel().Rows;
  // The pointer's height counts from the top visible row: with row 10 on top and y at 2.5 row
  // heights this is row 12.
  const int row = view.ResultTopRow() + static_cast<int>(std::floor(y / kFileRowHeight));
  if (y < 0 || row >= static_cast<int>(rows.size())) {
    view.SetResultPointer(false, "");
    return;
  }
  view.SetResultPointer(true, SearchResultToolTip(rows[static_cast<std::size_t>(row)]));
}

void ReselectShownResult(SearchPanelView& view) {
  // Only the row: the file is the one shown, and reading it again would
  // pull it from under a stitch-out or a read under way, or ask again to
  // open an archive the user declined.
  const std::vector<SearchRow>& rows = SearchPanel().Rows;
  const std::string& shown = MainState().CurrentPatternPath;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (SearchRun().Results[rows[row].Record].Path == shown) {
      SearchPanel().SelectedRow = static_cast<int>(row);
      view.SelectResultRow(static_cast<int>(row));
      return;
    }
  }
}

void SearchListClick(CommandWindow& window, SearchPanelView& view, SearchList list, int index) {
  (void)window;
  if (Muted() || index < 0) return;
  Settings& s = Setting();
  switch (list) {
    case SearchList::kOrder:
      s.SrcOrder = static_cast<std::int16_t>(index);
      RefillResults(view);
      break;
    case SearchList::kOrientation: s.SrcPtOri = static_cast<std::int16_t>(index); break;
    case SearchList::kSize:
      s.SearchSizeCriterion[0] = static_cast<std::int16_t>(index);
      EnableSizeBoxes(view);
      break;
    case SearchList::kName:
      s.SrcFiNam = static_cast<std::int16_t>(index);
      EnableNameControls(view);
      break;
    case SearchList::kDateMode:
      s.SearchDateCriterion[0] = static_cast<std::int16_t>(index);
      EnableDateLists(view);
      KeepDateInPast(view);
      break;
    case SearchList::kMonth:
      s.SearchDateCriterion[1] = static_cast<std::int16_t>(index + 1);
      KeepDateInPast(view);
      break;
    case SearchList::kYear:
      s.SearchDateCriterion[2] = static_cast<std::int16_t>(index + kFirstYear);
      KeepDateInPast(view);
      break;
  }
}

void SearchBoxClick(SearchPanelView& view, int index, bool checked) {
  if (Muted()) return;
  Settings& s = Setting();
  switch (index) {
    case 0:
      s.SrcGroup = checked;
      RefillResults(view);
      break;
    case 1: s.SrcRdArc = checked; break;
    case 2:
      s.SrcBothP = checked;
      view.SetRootEnabled(1, checked);
      break;
    case 3: s.SrcQuick = checked; break;
    default: break;
  }
}

bool SearchFilterMalformed() {
  // The other modes take the text literally, so a filter such as "A[B" is malformed only in mode
  // 11.
  return Setting().SrcFiNam == 11 && !WildcardPattern(Setting().SrcFiFlt).Valid();
}

// The text is stored before it is tested, so a malformed filter stays in the box to be corrected;
// StartSearch tests it again before a run.
bool SearchFilterCommit(SearchPanelView& view, const std::string& text) {
  StoreSearchFilter(view, text);
  if (!SearchFilterMalformed()) return true;
  ShowMessage(message_code::kNameFilterHelp);
  view.PointAt(SearchControl::kFilterBox);
  return false;
}

bool SearchSizeKeyAllowed(char key) { return (key >= '0' && key <= '9') || key == '\b' || key == '\r'; }

void SearchSizeCommit(SearchPanelView& view, int box, const std::string& text) {
  std::int64_t value = 0;
  for (char c : text) {
    // Only the leading digits count: "12a5" gives 12, and an empty text gives 0, which the clamp
    // below raises to 1.
    if (c < '0' || c > '9') break;
    // Capping at 4001 after each digit keeps a long number from overflowing, and the clamp then
    // makes it 4000: 99999 goes 9, 99, 999, 4001, 4001.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), kLargestSide + 1);
  }
  std::array<std::int16_t, 3>& size = Setting().SearchSizeCriterion;
  size[static_cast<std::size_t>(box == 0 ? 1 : 2)] =
      static_cast<std::int16_t>(ClampValue<std::int64_t>(value, 1, kLargestSide));
  // The bounds stay in order: a least side of 200 with a largest of 100 is stored as 100 and 200,
  // and both boxes are rewritten.
  if (size[1] > size[2]) std::swap(size[1], size[2]);
  view.SetSizeText(0, std::to_string(size[1]));
  view.SetSizeText(1, std::to_string(size[2]));
  view.SelectAllSizeText(box);
}

void TakeTypedCriteria(SearchPanelView& view) {
  // A box shows its setting unless the user typed there since; only the
  // boxes the criteria enable take typing.
  const Settings& s = Setting();
  // Filter text still in the box without a commit is taken over here, so that StartSearch tests
  // and searches for what the user sees.
  if (s.SrcFiNam != 0) {
    const std::string shown = view.FilterText();
    if (shown != s.SrcFiFlt) StoreSearchFilter(view, shown);
  }
  if (s.SearchSizeCriterion[0] != 5) return;
  for (int box = 0; box < 2; ++box) {
    const std::string shown = view.SizeText(box);
    if (shown != std::to_string(GetSearchSizeBound(Setting(), box + 1))) SearchSizeCommit(view, box, shown);
  }
}
