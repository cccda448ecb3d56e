#pragma once
// The folder and archive search: walks one or two folder trees breadth first
// for files of the chosen types, optionally lists and extracts the archives
// it meets, tests every candidate against the criteria and leaves the hits
// in SearchRun().Results. A full search probes each candidate with its
// readers in size-only mode, into a scratch model: the shown pattern is never
// touched. Everything the search changes of the program-wide state
// (CurrentPatternPath, ArchiveTempFolder, the setting Archives, the modes) is
// put back on every exit.
#include <span>
#include <string>
#include <vector>

#include "formats/reader_table.h"
#include "mainwindow/search_results.h"
#include "mainwindow/search_state.h"

// What the search asks of the window: the progress box, the found-files
// list. ShowProgress is where pending events run, so a click on the stop
// button (which sets SearchRun().CancelRequested) lands there.
class SearchWindowPort {
 public:
  virtual ~SearchWindowPort() = default;
  virtual void ShowProgressBox(bool visible) = 0;
  virtual void ShowProgress(double fraction) = 0;
  // Fills the found-files list; the list stays disabled.
  virtual void ShowResults(const std::vector<SearchRow>& rows) = 0;
  // Enables the list and selects its first row (which opens that file).
  virtual void SelectFirstResult() = 0;
};

// What the search asks of the archive tool. Paths are the search's own:
// `folder` is the numbered extraction folder of this archive.
class SearchArchivePort {
 public:
  virtual ~SearchArchivePort() = default;
  // The signature test only: true when the file starts as archives of the
  // kind (1 ZIP, 2 7Z, 3 RAR, 4 BZ2) do.
  virtual bool HasArchiveSignature(const std::string& path, int kind) = 0;
  // The members of a chosen search type, each as a candidate whose Path is
  // the member's extracted copy in `folder` and ArchivePath the archive.
  virtual std::vector<SearchResult> ListSearchCandidates(const std::string& archive, int kind,
                                                         const std::string& folder) = 0;
  // Empties `folder`, then extracts the listed members and their companions
  // into it; a member whose name was taken arrives renamed, and its
  // candidate's Path follows.
  virtual void ExtractSearchCandidates(const std::string& archive, int kind, const std::string& folder,
                                       std::vector<SearchResult>& candidates) = 0;
};

// Tests signatures itself and lists nothing: the search without the tool.
SearchArchivePort& SignatureOnlyArchives();

// The first bytes of the file against the kind's signature ("PK", "7z",
// "Rar", "BZ"), compared exactly.
bool FileHasArchiveSignature(const std::string& path, int kind);

// The search as the start button runs it, over Setting() and
// MainState().SearchFolders; `table` gives the readers (the rows of its
// search column).
void RunPatternSearch(SearchWindowPort& window, SearchArchivePort& archives,
                      std::span<const ExtensionReader> table = ReaderTable());
