#pragma once
// The found-files list and the search report. The list's rows are a pure
// function of the hits and the chosen order and grouping; the report is
// written from those rows, in their order.
#include <array>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "base/one_based_list.h"
#include "mainwindow/search_state.h"
#include "model/export_state.h"

// One row of the found-files list: what it shows and its record number.
struct SearchRow {
  std::string Text;
  int Record = 0;
};

// The list's sort key of a record: the order's prefix (0 none, 1 the day
// "yyyymmdd", 2 the size in 19 digits, 3 CompleteDecimals(Version)), then
// "|", the file name, "|" and the folder; with grouping the extension of
// Path goes first.
std::string SearchSortKey(const SearchResult& result, int order, bool group);

// The rows of records 1.. in the list's order (case-blind by sort key, ties
// in record order); a hit from an archive shows as "zip->ROSE.PAT".
std::vector<SearchRow> FillSearchResults(const OneBasedList<SearchResult>& results, int order, bool group);

// A machine design's side, tenths of a millimetre, in millimetres ("49.9").
std::string DesignSideText(int tenths);

// Longest file name, digits of the largest size, longest version label.
std::array<int, 3> ComputeReportColumnWidths(const OneBasedList<SearchResult>& results);

// What the report needs beside the rows.
struct SearchReportInputs {
  const SearchState* State = nullptr;
  int Order = 0;
  bool Group = false;
  bool Quick = true;
  std::string Criteria;  // the criteria summary line, as it is
};

// The report's text: lines ended by CR LF, in UTF-8.
std::string ComposeSearchReport(const std::vector<SearchRow>& rows, const SearchReportInputs& inputs,
                                std::time_t now);

// Opens a written report in the desktop's viewer; false when no program
// opened it.
class ReportViewerPort {
 public:
  virtual ~ReportViewerPort() = default;
  virtual bool OpenReport(const std::string& path) = 0;
};

// Writes the report as "Search report yyyy-mm-dd hhnnss.txt" (local time of
// `now`) in MainState().SearchReportsFolder, which outlives the instance's
// work folder, replacing a report of the same second, and asks the viewer to
// open it; when no program opens it, message 30 says where it is kept.
// Returns the path, or "" when it could not be written (nothing is opened
// then).
std::string WriteSearchReport(const std::vector<SearchRow>& rows, const SearchReportInputs& inputs,
                              std::time_t now, ReportViewerPort& viewer);

// The report's name for `now` and the file there as its name is chosen,
// the only one the report replaces: one another program saves there while
// the report is composed stays, the report is not written, and message -103
// names that file.
OldFileSeen ChooseSearchReportName(std::time_t now);
std::string WriteSearchReportAt(const OldFileSeen& name, const std::vector<SearchRow>& rows,
                                const SearchReportInputs& inputs, std::time_t now, ReportViewerPort& viewer);
