/*
 * Turns the recorded hits of a search into the sorted rows of the found-files list, and into a
 * text report that is written to disk and handed to a viewer. A row carries only its text and the
 * number of its record, so the report follows the order of the rows while reading its figures from
 * the one-based result list. The column widths must be in the search state before a report is
 * composed, because each line is padded to them. Writing takes a name already looked at, composes
 * the text, replaces the file and only then opens it.
 */
#include "mainwindow/search_results.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/replacement/replacing_file_writer.h"
#include "base/text_fields.h"
#include "base/utf8_characters.h"
#include "mainwindow/search_criteria.h"
#include "model/main_state.h"
#include "services/busy_cursor.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

namespace {

std::string FileNameOf(const std::string& path) { return SplitPath(kSplitFileName, path); }

// The slash is cut off too, so "/a.dst" gives an empty text; ReportLine adds the slash back.
std::string ResultFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The extension as written, without its dot ("" when the name has none).
std::string ExtensionAsWritten(const std::string& path) {
  const std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The expanded text must fit 63 bytes and its terminator, as the result of strftime is not
// checked; the longest format used here gives 19.
std::string LocalTime(std::time_t when, const char* format) {
  std::tm local{};
  localtime_r(&when, &local);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, format, &local);
  return buffer;
}

int CharacterCount(std::string_view text) { return static_cast<int>(SplitCharacters(text).size()); }

// A negative count gives no blanks; cast unclamped, it would become a huge size and the string
// constructor would throw.
std::string Blanks(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

// The dimensions column: cells, or a machine design's size in millimetres
// with its unit, whole however long.
std::string ReportDimensions(const SearchResult& r) {
  if (!r.IsDesign) {
    return PadText(std::to_string(r.Width), 4, ' ', true) + " × " + PadText(std::to_string(r.Height), 4, ' ', true);
  }
  const auto side = [](int tenths) {
    const std::string mm = DesignSideText(tenths);
    // A side of five characters asks for Blanks(-1), which is empty, so a long side widens the
    // column and is not cut.
    return Blanks(4 - static_cast<int>(mm.size())) + mm;
  };
  return side(r.Width) + " × " + side(r.Height) + " mm";
}

// One report line: the sorted column first, then name, version, date and
// size in that order; dimensions and location close the line.
std::string ReportLine(const SearchResult& r, const std::array<int, 3>& widths, int order, bool quick) {
  const std::string name = PadText(TrimBlanks(FileNameOf(r.Path)), widths[0] + 2, ' ', false);
  std::string version = r.Version;
  // Blanks are only added, so a long version stays whole: with a width of 3, "9.5" gets two blanks
  // to reach 5.
  if (CharacterCount(version) < widths[2] + 2) version += Blanks(widths[2] + 2 - CharacterCount(version));
  const std::string date = FormatDateTimeShort(r.FileDate) + "  ";
  const std::string size = PadText(std::to_string(r.FileSize), widths[1], ' ', true) + "  ";
  std::string line = " ";
  switch (order) {
    case 1: line += date + name + version + size; break;
    case 2: line += size + name + version + date; break;
    case 3: line += version + name + date + size; break;
    default: line += name + version + date + size; break;
  }
  if (!quick) line += ReportDimensions(r) + "  ";
  // A hit from an archive shows the archive's path in place of a folder.
  line += r.ArchivePath.empty() ? ResultFolderOf(r.Path) + "/" : r.ArchivePath;
  return line;
}

}  // namespace

std::string DesignSideText(int tenths) { return FormatRounded(static_cast<float>(tenths) / 10.0f, 1); }

// Packs all sort criteria into one text, so a single comparison orders by the chosen column, then
// by name, then by folder. Each column's text must therefore sort as text the way its value does.
// An order other than 1 to 3 adds no column, which leaves the name first.
std::string SearchSortKey(const SearchResult& result, int order, bool group) {
  std::string key;
  if (group) key = ExtensionAsWritten(result.Path);
  switch (order) {
    // Year first makes text order date order; the time of day is left out, so files of one day
    // fall back to their names.
    case 1: key += LocalTime(result.FileDate, "%Y%m%d"); break;
    case 2: {
      char digits[24];
      // Zeros to 19 digits, the length of the largest 64-bit value, put 9 before 10; a minus sign
      // would upset that, hence the floor of 0.
      std::snprintf(digits, sizeof digits, "%019lld", static_cast<long long>(std::max<std::int64_t>(result.FileSize, 0)));
      key += digits;
      break;
    }
    case 3: key += CompleteDecimals(result.Version); break;
    default: break;
  }
  return key + "|" + FileNameOf(result.Path) + "|" + ResultFolderOf(result.Path);
}

std::vector<SearchRow> FillSearchResults(const OneBasedList<SearchResult>& results, int order, bool group) {
  struct Keyed {
    std::string Key;
    int Record;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<std::size_t>(results.Count()));
  // Starts at 1 because element 0 holds the search roots, not a hit. Each key is built once here,
  // not at every comparison.
  for (int i = 1; i <= results.Count(); ++i) keyed.push_back({SearchSortKey(results[i], order, group), i});
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return LessWithoutCase(a.Key, b.Key); });
  std::vector<SearchRow> rows;
  rows.reserve(keyed.size());
  for (const Keyed& k : keyed) {
    const SearchResult& r = results[k.Record];
    std::string text = FileNameOf(r.Path);
    if (!r.ArchivePath.empty()) text = ToLowerAscii(UpperExtension(r.ArchivePath)) + "->" + text;
    rows.push_back({std::move(text), k.Record});
  }
  return rows;
}

// The indexes are those ReportLine reads: 0 name, 1 size, 2 version. With no results all three
// stay 0.
std::array<int, 3> ComputeReportColumnWidths(const OneBasedList<SearchResult>& results) {
  std::array<int, 3> widths{};
  std::int64_t largest = 0;
  for (const SearchResult& r : results) {
    widths[0] = std::max(widths[0], CharacterCount(FileNameOf(r.Path)));
    largest = std::max(largest, r.FileSize);
    widths[2] = std::max(widths[2], CharacterCount(r.Version));
  }
  // The digits of the largest size + 1: one more than its own for 9, 99...
  if (!results.Empty()) widths[1] = static_cast<int>(std::to_string(largest + 1).size());
  return widths;
}

std::string ComposeSearchReport(const std::vector<SearchRow>& rows, const SearchReportInputs& inputs,
                                std::time_t now) {
  const SearchState& state = *inputs.State;
  std::vector<std::string> lines;
  lines.push_back(GetText(text_key::kSearchReportTitle, LocalTime(now, "%d/%m/%Y %H:%M:%S")));
  lines.emplace_back();
  // Element 0 carries the roots in its path; two roots are joined by "|".
  const std::string& roots = state.Results[0].Path;
  if (state.SearchRootCount == 2) {
    const std::size_t bar = roots.find('|');
    lines.push_back(" " + GetText(text_key::kSearchReportRoot, roots.substr(0, bar)));
    lines.push_back(" " + GetText(text_key::kSearchReportRoot, bar == std::string::npos ? "" : roots.substr(bar + 1)));
  } else {
    lines.push_back(" " + GetText(text_key::kSearchReportRoot, roots));
  }
  lines.push_back(inputs.Criteria);
  lines.emplace_back();
  const int count = state.ResultCount();
  // Hits in folders are what remains after those in archives: 12 hits with 5 in archives give 7.
  lines.push_back(" " + GetText(text_key::kSearchReportFolderHits, FormatCount(count - state.ArchiveResultCount),
                                FormatCount(state.SearchRootCount + state.QueuedFolderCount)));
  lines.push_back(" " + GetText(text_key::kSearchReportArchiveHits, FormatCount(state.ArchiveResultCount),
                                FormatCount(state.SearchArchiveCount)));
  lines.push_back(" " + GetText(text_key::kSearchReportTotal, FormatCount(count)));
  lines.emplace_back();
  std::string previous_extension;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Record 0 is the roots entry and numbers above the count have no hit, so such rows are passed
    // over.
    if (rows[i].Record < 1 || rows[i].Record > count) continue;
    const SearchResult& r = state.Results[rows[i].Record];
    const std::string extension = UpperExtension(r.Path);
    // Compares neighbours only, so the rows must already be sorted by extension for one blank line
    // per group.
    if (inputs.Group && i > 0 && extension != previous_extension) lines.emplace_back();
    previous_extension = extension;
    lines.push_back(ReportLine(r, state.ReportColumnWidths, inputs.Order, inputs.Quick));
  }
  lines.emplace_back();
  lines.push_back(GetText(text_key::kSearchReportEnd));
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

OldFileSeen ChooseSearchReportName(std::time_t now) {
  const std::string path =
      AddBackslash(MainState().SearchReportsFolder) + "Search report " + LocalTime(now, "%Y-%m-%d %H%M%S") + ".txt";
  // Notes what stands at the path now, for the write to compare with later.
  return {path, ProofOfOldFile(path)};
}

std::string WriteSearchReport(const std::vector<SearchRow>& rows, const SearchReportInputs& inputs,
                              std::time_t now, ReportViewerPort& viewer) {
  return WriteSearchReportAt(ChooseSearchReportName(now), rows, inputs, now, viewer);
}

// Returns the path once the file is written, even if the viewer then fails; an empty text means
// nothing was written.
std::string WriteSearchReportAt(const OldFileSeen& name, const std::vector<SearchRow>& rows,
                                const SearchReportInputs& inputs, std::time_t now, ReportViewerPort& viewer) {
  SetBusyCursor(true);
  const std::string& folder = MainState().SearchReportsFolder;
  const std::string& path = name.Path;
  bool written = false;
  int error = 0;
  // The guard lives until the end of this block, so the folder and the file are both made under
  // it, while messages and viewer come after it has ended.
  if (const ActingForPath acting(folder); !folder.empty() && acting.Ok()) {
    // Under another account's home, root writes it as that account.
    std::error_code made;
    // The error code overload does not throw; a folder that could not be made shows up as a failed
    // write.
    std::filesystem::create_directories(folder, made);
    // Cleared first, so that the error read below belongs to this write.
    ClearReplacingWriteError();
    written = WriteFileReplacingSeen(path, ComposeSearchReport(rows, inputs, now), name.Old);
    error = written ? 0 : LastReplacingWriteError();
  }
  // Restored before any message is shown.
  SetBusyCursor(false);
  if (!written) {
    MessageGlobals().MessageArgument = path;
    if (error == EEXIST) {
      ShowMessage(message_code::kNameTakenMeanwhile);
    } else {
      MessageGlobals().MessageFigures = {SystemErrorReason(error), ""};
      ShowMessage(message_code::kSearchReportNotWritten);
    }
    return {};
  }
  if (!viewer.OpenReport(path)) {
    MessageGlobals().MessageArgument = path;
    ShowMessage(message_code::kSearchReportKept);
  }
  return path;
}
