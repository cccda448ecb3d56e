/*
 * Checks the search result list from sorting to the saved report. Hand-built records go through
 * FillSearchResults, whose ordered rows feed ComposeSearchReport or WriteSearchReport, and the
 * tests compare whole texts, file names and messages. The fixture pins the time zone to UTC and
 * loads the English texts, because both show up in the expected reports. The writing tests put a
 * recording message port and a recording viewer in place of the real ones, and take the port away
 * again before the local recorder goes out of scope.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "kit/recording_message_port.h"
#include "kit/test_files.h"
#include "mainwindow/search_results.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/system_reasons.h"
#include "services/settings.h"

namespace {

// With an archive given, the path is that of the extracted copy, while rows and reports show the
// archive instead.
SearchResult Hit(const std::string& path, std::time_t date, std::int64_t size, int w, int h,
                 const std::string& version, const std::string& archive = "") {
  SearchResult r;
  r.Path = path;
  r.ArchivePath = archive;
  r.FileDate = date;
  r.FileSize = size;
  r.Width = w;
  r.Height = h;
  r.Version = version;
  return r;
}

// Joins each row's text to its record number, the one-based position in the result list, so that
// two hits of the same name, such as Aster.pat#4 and Aster.pat#5, can be told apart.
std::vector<std::string> Texts(const std::vector<SearchRow>& rows) {
  std::vector<std::string> texts;
  for (const SearchRow& row : rows) texts.push_back(row.Text + "#" + std::to_string(row.Record));
  return texts;
}

class SearchResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned.
    old_tz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The defaults come first, since they could overwrite the language chosen below; LoadLanguage
    // comes last because it needs both the folder and the language name.
    SetSettingsDefaults();
    MainState().LanguagesFolder = (SourceFolder() / "resources" / "Languages").string();
    Setting().Language = "English";
    LoadLanguage();
  }
  void TearDown() override {
    // An empty string stands for no earlier TZ, so the variable is removed rather than set to
    // nothing. tzset must follow either way for local time to change.
    if (old_tz_.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", old_tz_.c_str(), 1);
    }
    ::tzset();
  }
  std::string old_tz_;
};

// 2020-03-04 05:06:07, 2021-01-02 00:00:00, 2019-12-31 23:59:59 and a later
// hour of 2020-03-04, all UTC.
constexpr std::time_t kMarch = 1583298367;
constexpr std::time_t kJanuary = 1609545600;
constexpr std::time_t kNewYearsEve = 1577836799;
// 19:00:00, the same day as kMarch, so that a sort by day sees a tie while report names still
// differ.
constexpr std::time_t kMarchEvening = 1583348400;

// The numbers passed to FillSearchResults choose the order: 0 name, 1 day, 2 size, 3 version; the
// flag groups by extension. Names compare without regard to case, so rose.PAT precedes Tree.dst.
// An archive hit sorts by its own name, LILY, and not by the "zip->" prefix it is shown with.
TEST_F(SearchResultsTest, RowsPerOrder) {
  OneBasedList<SearchResult> results;
  results.Add(Hit("/p/one/rose.PAT", kMarch, 1234, 96, 100, "v4.07"));
  results.Add(Hit("/p/two/Tree.dst", kJanuary, 56789, 300, 200, "v0"));
  results.Add(Hit("/w/0001/LILY.PAT", kNewYearsEve, 99, 10, 20, "v1", "/p/one/Box.ZIP"));
  results.Add(Hit("/p/a/Aster.pat", kMarchEvening, 9999999999LL, 5, 5, "v1.33.027"));
  results.Add(Hit("/p/b/Aster.pat", kMarch, 5, 5, 5, "v10"));
  using Rows = std::vector<std::string>;
  EXPECT_EQ(Texts(FillSearchResults(results, 0, false)),
            (Rows{"Aster.pat#4", "Aster.pat#5", "zip->LILY.PAT#3", "rose.PAT#1", "Tree.dst#2"}));
  // By day: the two of 4 March tie and go by name, then folder.
  EXPECT_EQ(Texts(FillSearchResults(results, 1, false)),
            (Rows{"zip->LILY.PAT#3", "Aster.pat#4", "Aster.pat#5", "rose.PAT#1", "Tree.dst#2"}));
  // By size, the ten-digit size last.
  EXPECT_EQ(Texts(FillSearchResults(results, 2, false)),
            (Rows{"Aster.pat#5", "zip->LILY.PAT#3", "rose.PAT#1", "Tree.dst#2", "Aster.pat#4"}));
  // By version key: v0.00.00, v1.00.00, v1.33.027, v10.00.00, v4.07.00.
  EXPECT_EQ(Texts(FillSearchResults(results, 3, false)),
            (Rows{"Tree.dst#2", "zip->LILY.PAT#3", "Aster.pat#4", "Aster.pat#5", "rose.PAT#1"}));
  // Grouped by extension first, case-blind.
  EXPECT_EQ(Texts(FillSearchResults(results, 0, true)),
            (Rows{"Tree.dst#2", "Aster.pat#4", "Aster.pat#5", "zip->LILY.PAT#3", "rose.PAT#1"}));
  // Keys compare as text, so the size is padded to 19 digits, enough for the largest 64-bit value;
  // unpadded, 99 would sort after 1234.
  EXPECT_EQ(SearchSortKey(results[4], 2, false), "0000000009999999999|Aster.pat|/p/a");
  // Grouping puts the extension in lower case in front of the key, which keeps .PAT and .pat
  // together. The day follows as year, month, day, so that text order is date order.
  EXPECT_EQ(SearchSortKey(results[2], 1, true), "dst20210102|Tree.dst|/p/two");
}

// The widths are those of the name, size and version columns, in that order, and are zero for an
// empty list.
TEST_F(SearchResultsTest, ColumnWidths) {
  OneBasedList<SearchResult> results;
  EXPECT_EQ(ComputeReportColumnWidths(results), (std::array<int, 3>{0, 0, 0}));
  results.Add(Hit("/p/Été.pat", kMarch, 0, 1, 1, "v4.07"));
  results.Add(Hit("/p/a.pat", kMarch, 56789, 1, 1, "v1"));
  // The name width counts characters, not bytes: Été.pat is 7 wide although its UTF-8 form takes 9
  // bytes.
  EXPECT_EQ(ComputeReportColumnWidths(results), (std::array<int, 3>{7, 5, 5}));
  results.Add(Hit("/p/b.pat", kMarch, 99999, 1, 1, "v1"));
  // The size column grows to 6 though no single size has more than five digits, so its width is
  // not just that of the longest size.
  EXPECT_EQ(ComputeReportColumnWidths(results)[1], 6);
}

SearchState TwoRootState() {
  SearchState state;
  // Element 0 is no hit: its path holds the searched roots joined by "|", and the report prints
  // one line for each.
  state.Results[0].Path = "/p/one|/p/two";
  state.Results.Add(Hit("/p/one/ROSE.PAT", kMarch, 1234, 96, 100, "v4.07"));
  state.Results.Add(Hit("/p/two/tree.dst", kJanuary, 56789, 305, 1200, "v0"));
  // 305 by 1200 is therefore printed as 30.5 × 120 mm, while the charts keep their plain cell
  // counts.
  state.Results[2].IsDesign = true;  // tenths of a millimetre
  state.Results.Add(Hit("/w/0001/LILY.PAT", kNewYearsEve, 99, 10, 20, "v1", "/p/one/box.zip"));
  state.ArchiveResultCount = 1;
  state.SearchRootCount = 2;
  // The report adds the roots to the queued folders: 2 + 3 gives the 5 folders expected below, and
  // 1 + 3 the 4 of the one-root report.
  state.QueuedFolderCount = 3;
  state.SearchArchiveCount = 1;
  // Must come after the last Add, as the widths are stored and would not follow later results.
  state.ReportColumnWidths = ComputeReportColumnWidths(state.Results);
  return state;
}

TEST_F(SearchResultsTest, ReportOfTwoRootsGroupedWithAnArchiveHit) {
  const SearchState state = TwoRootState();
  // The inputs point to the state, which has to outlive them. The order and the grouping repeat
  // what FillSearchResults is given.
  SearchReportInputs inputs{&state, 0, true, false, " Criteria: any"};
  // 3723 seconds past midnight is 01:02:03, so hours, minutes and seconds each show a different
  // figure.
  const std::string report =
      ComposeSearchReport(FillSearchResults(state.Results, 0, true), inputs, kJanuary + 3723);
  // An empty line parts the extension groups. The files found in folders are the 3 results less
  // the 1 from an archive.
  const std::string expected =
      "Tolvarenne search report of 02/01/2021 01:02:03\r\n"
      "\r\n"
      " Searched folder: /p/one\r\n"
      " Searched folder: /p/two\r\n"
      " Criteria: any\r\n"
      "\r\n"
      " 2 pattern files found in 5 folders\r\n"
      " 1 pattern file found in 1 archive\r\n"
      " 3 pattern files found in all\r\n"
      "\r\n"
      " tree.dst  v0     02/01/21 00:00:00  56789  30.5 ×  120 mm  /p/two/\r\n"
      "\r\n"
      " LILY.PAT  v1     31/12/19 23:59:59     99    10 ×   20  /p/one/box.zip\r\n"
      " ROSE.PAT  v4.07  04/03/20 05:06:07   1234    96 ×  100  /p/one/\r\n"
      "\r\n"
      "End of the report.\r\n";
  EXPECT_EQ(report, expected);
}

// Sorting by size also moves the size column to the front, right-aligned, and the quick flag
// leaves out the dimensions.
TEST_F(SearchResultsTest, QuickReportBySizeHasNoDimensions) {
  SearchState state = TwoRootState();
  state.Results[0].Path = "/p/one";
  state.SearchRootCount = 1;
  SearchReportInputs inputs{&state, 2, false, true, " Criteria: quick"};
  const std::string report = ComposeSearchReport(FillSearchResults(state.Results, 2, false), inputs, kMarch);
  const std::string expected =
      "Tolvarenne search report of 04/03/2020 05:06:07\r\n"
      "\r\n"
      " Searched folder: /p/one\r\n"
      " Criteria: quick\r\n"
      "\r\n"
      " 2 pattern files found in 4 folders\r\n"
      " 1 pattern file found in 1 archive\r\n"
      " 3 pattern files found in all\r\n"
      "\r\n"
      "    99  LILY.PAT  v1     31/12/19 23:59:59  /p/one/box.zip\r\n"
      "  1234  ROSE.PAT  v4.07  04/03/20 05:06:07  /p/one/\r\n"
      " 56789  tree.dst  v0     02/01/21 00:00:00  /p/two/\r\n"
      "\r\n"
      "End of the report.\r\n";
  EXPECT_EQ(report, expected);
}

class RecordingViewer final : public ReportViewerPort {
 public:
  std::vector<std::string> opened;
  bool answer = true;
  bool OpenReport(const std::string& path) override {
    // Recorded before the answer is given, so a refused opening is in the list too.
    opened.push_back(path);
    return answer;
  }
};

TEST_F(SearchResultsTest, TheReportIsKeptInTheReportsFolderByDayAndTimeAndOpened) {
  TempFolder folder;
  MainState().SearchReportsFolder = folder.File("reports");  // made on the first report
  const SearchState state = TwoRootState();
  SearchReportInputs inputs{&state, 0, false, true, ""};
  RecordingViewer viewer;
  RecordingMessagePort messages;
  SetMessagePort(&messages);
  const auto rows = FillSearchResults(state.Results, 0, false);
  const std::string path = WriteSearchReport(rows, inputs, kMarch, viewer);
  EXPECT_EQ(path, folder.File("reports/Search report 2020-03-04 050607.txt"));
  EXPECT_EQ(viewer.opened, std::vector<std::string>{path});
  EXPECT_EQ(ReadWholeFile(path), ComposeSearchReport(rows, inputs, kMarch));
  // A report of the same second replaces it; no temporary file stays.
  inputs.Criteria = "second";
  // The return value is not needed here: the same second gives the same name, and the checks below
  // look at the file and the folder.
  WriteSearchReport(rows, inputs, kMarch, viewer);
  EXPECT_NE(ReadWholeFile(path).find("second"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("reports")), {}), 1);
  EXPECT_TRUE(messages.codes.empty());
  // No program opened it: message 30 names the kept report.
  viewer.answer = false;
  // A refused opening is no failure to write, so the path is still returned.
  EXPECT_EQ(WriteSearchReport(rows, inputs, kMarchEvening, viewer), folder.File("reports/Search report 2020-03-04 190000.txt"));
  EXPECT_EQ(messages.codes, std::vector<int>{message_code::kSearchReportKept});
  EXPECT_EQ(MessageGlobals().MessageArgument, viewer.opened.back());
  // A folder that cannot be made (a file stands in its way): nothing is opened.
  MainState().SearchReportsFolder = path + "/reports";
  EXPECT_EQ(WriteSearchReport(rows, inputs, kMarch, viewer), "");
  // Still the two reports of kMarch and the one of kMarchEvening: the failed write never reached
  // the viewer.
  EXPECT_EQ(viewer.opened.size(), 3u);
  SetMessagePort(nullptr);
}

// Another program saves a file at the report's name after the name was
// chosen: where none was, and over an older report. Its file stays, nothing
// is opened, and the user is told the file was saved there meanwhile.
TEST_F(SearchResultsTest, AFileSavedAtTheReportsNameAfterItWasChosenStays) {
  TempFolder folder;
  MainState().SearchReportsFolder = folder.Path().string();
  const SearchState state = TwoRootState();
  const SearchReportInputs inputs{&state, 0, false, true, ""};
  const auto rows = FillSearchResults(state.Results, 0, false);
  RecordingViewer viewer;
  RecordingMessagePort messages;
  SetMessagePort(&messages);
  for (const bool older_report : {false, true}) {
    SCOPED_TRACE(older_report ? "over an older report" : "at a free name");
    const std::string path = folder.File("Search report 2020-03-04 050607.txt");
    // The second pass would otherwise start with the file the first one left, and the name would
    // not be free.
    std::filesystem::remove(path);
    if (older_report) std::ofstream(path, std::ios::binary) << "an older report";
    // Records what stands at the name now. It has to run before the rename below, since
    // WriteSearchReportAt detects the change against this record.
    const OldFileSeen name = ChooseSearchReportName(kMarch);
    EXPECT_EQ(name.Path, path);
    // Saved as an editor saves: a new file renamed over the name.
    std::ofstream(path + "~", std::ios::binary) << "another program's file";
    std::filesystem::rename(path + "~", path);
    // Cleared for each pass, so that the check below sees one code and not those of both passes.
    messages.codes.clear();
    EXPECT_EQ(WriteSearchReportAt(name, rows, inputs, kMarch, viewer), "");
    EXPECT_EQ(ReadWholeFile(path), "another program's file");
    EXPECT_TRUE(viewer.opened.empty());
    // One entry means that the refused report left no temporary file beside the other program's
    // file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_EQ(messages.codes, std::vector<int>{message_code::kNameTakenMeanwhile});
    EXPECT_EQ(MessageGlobals().MessageArgument, path);
  }
  SetMessagePort(nullptr);
}

// A report that cannot be written (its folder's name taken by a file) is
// said so, with the system's reason.
TEST_F(SearchResultsTest, AReportNotWrittenIsSaidSo) {
  TempFolder folder;
  std::ofstream(folder.File("reports"), std::ios::binary) << "a file, not a folder";
  MainState().SearchReportsFolder = folder.File("reports");
  const SearchState state = TwoRootState();
  const SearchReportInputs inputs{&state, 0, false, true, ""};
  RecordingViewer viewer;
  RecordingMessagePort messages;
  SetMessagePort(&messages);
  EXPECT_EQ(WriteSearchReport(FillSearchResults(state.Results, 0, false), inputs, kMarch, viewer), "");
  // The recorder keeps its codes after it is detached, so they can still be checked below.
  SetMessagePort(nullptr);
  EXPECT_TRUE(viewer.opened.empty());
  EXPECT_EQ(messages.codes, std::vector<int>{message_code::kSearchReportNotWritten});
  EXPECT_EQ(MessageGlobals().MessageArgument, folder.File("reports") + "/Search report 2020-03-04 050607.txt");
  // ENOTDIR is the system's error for a path that leads through a regular file, as this report's
  // path does.
  EXPECT_EQ(MessageGlobals().MessageFigures[0], SystemErrorReason(ENOTDIR));
}

}  // namespace
