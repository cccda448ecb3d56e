#pragma once
// The state of the folder and archive search: the hits, the walk's queue,
// the archives met and their candidates, the report's column widths and the
// running and cancel flags. One instance, SearchRun(), kept until the next
// search.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/one_based_list.h"

// A found file; the same record serves as an archive candidate (Path the
// member's extracted copy, ArchivePath the archive).
struct SearchResult {
  std::string Path;
  std::string ArchivePath;  // empty for a plain file
  std::time_t FileDate = 0;
  std::int64_t FileSize = 0;
  int Width = 0;
  int Height = 0;
  std::string Version;
  // Width and Height are a machine design's tenths of a millimetre (an
  // embroidery or quilting design), not cells.
  bool IsDesign = false;
};

struct SearchState {
  // Record 0 holds in Path the searched root, or both joined by "|"; 1.. the
  // hits in the order found, the plain files first, then archive members.
  OneBasedList<SearchResult> Results;
  int ArchiveResultCount = 0;
  int SearchRootCount = 1;
  // The walk's folders (each ending in "/"); ScannedFolderCount of them are
  // done. The lists are emptied when the search ends; their counts stay for
  // the report.
  std::vector<std::string> FolderQueue;
  int QueuedFolderCount = 0;
  int ScannedFolderCount = 0;
  std::vector<std::string> ArchiveList;
  int SearchArchiveCount = 0;
  OneBasedList<SearchResult> ArchiveCandidates;
  // Longest file name, digits of the largest size, longest version label.
  std::array<int, 3> ReportColumnWidths{};
  bool Running = false;
  bool CancelRequested = false;

  int ResultCount() const { return Results.Count(); }
};

SearchState& SearchRun();
