/*
 * Drives export runs from the format choice through the Start export click to the closing message,
 * and checks what reaches a writer, what stands on disk and what the user is told. Most tests put
 * scripted writers behind the format codes and feed the run from a fake source; a fake view
 * records what the panel was told and can call back into the test while the run lets events in.
 * Tests about real bytes install the built-in writers over the scripted ones. Settings, main state
 * and the run's state are global, so a test sets them before it runs, and loops within one test
 * must allow for what earlier passes left.
 */
#include "commands/export_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "commands/command_dispatch.h"
#include "commands/export_destination.h"
#include "commands/export_writers.h"
#include "export_fakes.h"
#include "formats/embroidery/embroidery_export.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/conversion_state.h"
#include "model/message_inputs.h"
#include "services/message_catalog.h"
#include "services/message_test_texts.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;
namespace tk = text_key;
namespace mc = message_code;
namespace qc = question_code;

namespace {

constexpr int kRunDst = 2049;
constexpr int kTenO = 2054;
// Above 32767, so a count kept in a signed 16-bit field would turn 40000 into -25536 and the test
// on large counts would fail.
constexpr int kManyItems = 40000;

// Scripted writers for the codes the tests use.
constexpr std::array<std::string_view, 1> kPreviewFile{"bmp"};
// The extensions carry no dot here, while the report names them with one. Their order matters: the
// report's lines on colour files are expected in the order .edr, .rgb, .txt.
constexpr std::array<std::string_view, 3> kColourFiles{"edr", "rgb", "txt"};
constexpr std::array<std::string_view, 4> kTenOFiles{"edr", "rgb", "txt", "00o"};
// The size is fixed at 7, so it must change with the rows: with fewer rows than the size, the
// array would end in value-initialized rows. The third column lists the companion files that the
// naming policy also has to keep clear of.
constexpr std::array<ExportWriterRow, 7> kFakeRows{{
    {1281, FakeWriters::Write, {}, nullptr},
    {1537, FakeWriters::Write, kPreviewFile, nullptr},
    {kRunDst, FakeWriters::Write, kColourFiles, nullptr},
    {2050, FakeWriters::Write, kColourFiles, nullptr},
    {kTenO, FakeWriters::Write, kTenOFiles, nullptr},
    {2055, FakeWriters::Write, {}, nullptr},
    {2561, FakeWriters::KeepStage, {}, nullptr},
}};

// Makes a plain one-pattern item. The model sits behind a shared pointer to const, so copies of
// the item share one model that nobody can change through it. No file is made at the path; the
// item only names one.
FakeItem File(const std::string& path, PatternModel model) {
  FakeItem item;
  item.Path = path;
  item.Model = std::make_shared<const PatternModel>(std::move(model));
  return item;
}

// Takes the model by value and returns the renamed copy, so a model the caller passes as an lvalue
// keeps its own member name.
PatternModel Member(PatternModel model, const std::string& name) {
  model.LibraryMemberName = name;
  return model;
}

// Sorted because a directory iterator gives no fixed order. The order is by bytes, which the
// expected lists must follow: "Picture (2).bmp" comes before "Picture.bmp", as a space is less
// than a dot, and "Picture.bmp" before "keep.bmp", as capitals come first.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps the order of the calls, unlike the sorted folder listing, so it also shows in which order
// a run took its items. The calls of several runs add up in the one list until it is cleared.
std::vector<std::string> CalledNames() {
  std::vector<std::string> names;
  for (const WriterCall& call : FakeWriters::Calls) names.push_back(fs::path(call.Path).filename().string());
  return names;
}

// The members are built in the order they are declared and destroyed in reverse, so state_ is
// there before the constructor's body changes any setting and goes last, after the writers and the
// temporary folders.
class ExportRunTest : public testing::Test {
 protected:
  // With KeepName off and no name typed, outputs fall back to default names such as "Picture.bmp"
  // and "Machine.dst", which many expectations below rely on. The three program folders are only
  // paths at this point; a test that needs one on disk creates it.
  ExportRunTest() : writers_(kFakeRows) {
    UseExportFolders(source_, exports_);
    Setting().KeepName = false;
    Setting().FileName = "";
    MainState().ProgramFolder = (program_.Path() / "program").string();
    MainState().InstanceTempFolder = (program_.Path() / "work").string();
    MainState().DataFolder = (program_.Path() / "data").string();
  }

  // Runs with the item selected: the panel's format choice first, as the
  // window makes it, then the click.
  void Run(FakeSource& source, FakeView& view) {
    RunFormatChoice(pattern_, source, view);
    StartExportClicked(pattern_, source, view);
  }

  std::string Src(const std::string& name) const { return source_.File(name); }
  std::string Out(const std::string& name) const { return exports_.File(name); }
  // The stream is a temporary, so the file is closed and its text written out by the end of the
  // statement, before a run can look at it.
  void Touch(const std::string& name, const std::string& text = "old") const { std::ofstream(Out(name)) << text; }

  ExportStateScope state_;
  ScopedExportWriters writers_;
  TempFolder source_;
  TempFolder exports_;
  TempFolder program_;
  PatternModel& pattern_ = Pattern();
};

TEST_F(ExportRunTest, ASingleItemIsWrittenWithoutABatch) {
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart()), File(Src("b.uxs"), SmallChart())});
  // The second file is the one shown. With AllFiles off the run writes that one alone and has
  // nothing to load, which is why the source's log stays empty.
  source.Start(1);
  MainState().SearchResultsShown = true;
  FakeView view(1281);
  Run(source, view);
  EXPECT_FALSE(MainState().SearchResultsShown);  // reopening the search panel must not load the old hit
  EXPECT_EQ(CalledNames(), std::vector<std::string>{"Picture.bmp"});
  EXPECT_EQ(FakeWriters::Calls[0].Variant, 1);
  EXPECT_EQ(ExportRun().ExportedCount, 1);
  EXPECT_TRUE(std::count(view.Log.begin(), view.Log.end(), "label"));
  EXPECT_FALSE(std::count(view.Log.begin(), view.Log.end(), "bar"));
  EXPECT_FALSE(std::count(view.Log.begin(), view.Log.end(), "caption stop"));
  // The progress percentages belong to a batch; a run of one item reports none.
  EXPECT_TRUE(view.Percentages.empty());
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportReport});
  EXPECT_EQ(state_.Port.LastLines(), std::vector<std::string>{Echo(tk::kExportedCount, {"1"})});
  EXPECT_TRUE(source.Log.empty());  // nothing loaded
  EXPECT_FALSE(ExportRun().ExportRunning);
  EXPECT_EQ(view.Log.back(), "point");
}

TEST_F(ExportRunTest, ASingleRefusedItemIsListed) {
  // A chart without a single colour, which this format refuses. The refusal comes before the
  // writer, and the run still ends with the report, counting 0 exported and 1 skipped, not with
  // the failure message.
  ModelBuilder no_colours;
  no_colours.Chart(4, 3);
  FakeSource source(pattern_, {File(Src("big.uxs"), no_colours.Build())});
  FakeView view(1281);
  Run(source, view);
  EXPECT_TRUE(FakeWriters::Calls.empty());
  EXPECT_EQ(state_.Port.LastLines(),
            (std::vector<std::string>{Echo(tk::kExportedCount, {"0"}), Echo(tk::kSkippedCount, {"1"}),
                                      "big.uxs - " + Echo(tk::kOutsideFormatLimits)}));
}

TEST_F(ExportRunTest, AllFilesFromTheSecondWritesTwoThreeOneAndEndsOnTheSecond) {
  FakeSource source(pattern_, {File(Src("1.uxs"), SmallDesign()), File(Src("2.uxs"), SmallDesign()),
                               File(Src("3.uxs"), SmallDesign())});
  Setting().AllFiles = true;
  Setting().KeepName = true;
  // Index 1 is the second file, so the run goes 2, 3 and then wraps round to 1.
  source.Start(1);
  FakeView view(kRunDst);
  Run(source, view);
  EXPECT_EQ(CalledNames(), (std::vector<std::string>{"2.dst", "3.dst", "1.dst"}));
  // The first item is already shown and needs no loading. The run then loads the third and the
  // first file, and last the second again, to end where it started.
  EXPECT_EQ(source.Log, (std::vector<std::string>{"f2", "f0", "f1"}));
  // The shares are rounded, not cut: two of three is 66.7 and shows as 67.
  EXPECT_EQ(view.Percentages, (std::vector<int>{33, 67, 100}));
  EXPECT_TRUE(std::count(view.Log.begin(), view.Log.end(), "caption stop"));
  EXPECT_EQ(MainState().CurrentPatternPath, Src("2.uxs"));
  EXPECT_EQ(source.SelectedFileIndex(), 1);
  EXPECT_EQ(state_.Port.LastLines(),
            (std::vector<std::string>{Echo(tk::kExportedCount, {"3"}), Echo(tk::kColourFilesWritten, {"3", ".edr"}),
                                      Echo(tk::kColourFilesWritten, {"3", ".rgb"}),
                                      Echo(tk::kColourFilesWritten, {"3", ".txt"})}));
}

TEST_F(ExportRunTest, WholeLibraryFromTheThirdMember) {
  FakeItem library;
  library.Path = Src("lib.plb");
  for (const char* name : {"one", "two", "three", "four"}) library.Members.push_back(Member(SmallChart(), name));
  FakeSource source(pattern_, {library});
  // Starts on member index 2 of the only file. The run wraps round within the library: three,
  // four, one, two.
  source.Start(0, 2);
  Setting().WholeLib = true;
  Setting().KeepName = true;
  FakeView view(1281);
  Run(source, view);
  EXPECT_EQ(CalledNames(), (std::vector<std::string>{"three.bmp", "four.bmp", "one.bmp", "two.bmp"}));
  // The same pattern as over files: the start member needs no loading at first and is loaded again
  // at the end, so four members make four loads.
  EXPECT_EQ(source.Log, (std::vector<std::string>{"f0:m3", "f0:m0", "f0:m1", "f0:m2"}));
  EXPECT_EQ(pattern_.LibraryMemberName, "three");
  EXPECT_EQ(view.Percentages, (std::vector<int>{25, 50, 75, 100}));
}

// All four items ask for the same default name, so each one after the first has to take the next
// number. This works only if the name is looked for when the item's turn comes, after the files
// before it are on disk.
TEST_F(ExportRunTest, DefaultNamesAreNumberedAfterEveryItem) {
  std::vector<FakeItem> items;
  for (int i = 0; i < 4; ++i) items.push_back(File(Src(std::to_string(i) + ".uxs"), SmallDesign()));
  FakeSource source(pattern_, items);
  Setting().AllFiles = true;
  FakeView view(kRunDst);
  Run(source, view);
  EXPECT_EQ(CalledNames(),
            (std::vector<std::string>{"Machine.dst", "Machine (2).dst", "Machine (3).dst", "Machine (4).dst"}));
}

// The runs share one source, one folder and one list of writer calls, so their order matters: each
// step builds on the files and questions left by the one before it.
TEST_F(ExportRunTest, ThePolicyForTakenNamesCoversTheCompanions) {
  FakeSource source(pattern_, {File(Src("rose.uxs"), SmallDesign())});
  Setting().KeepName = true;
  Touch("rose.edr");  // another design's colours, its stitch file gone

  Setting().OverWrit = 0;  // refuse, naming the file that is there
  FakeView refuse(kRunDst);
  Run(source, refuse);
  EXPECT_TRUE(FakeWriters::Calls.empty());
  EXPECT_EQ(state_.Port.LastLines().back(), "rose.uxs - " + Echo(tk::kOutputExists, {"\xC2\xABrose.edr\xC2\xBB"}));

  Setting().OverWrit = 1;  // ask about the file that is there: No
  FakeView ask(kRunDst);
  Run(source, ask);
  // A single entry also shows that the refusing run before it asked nothing.
  EXPECT_EQ(state_.Port.Asked, std::vector<int>{qc::kOverwriteExport});
  EXPECT_EQ(state_.Port.QuestionTexts.back(), Echo(tk::kOverwriteQuestion, {"\xC2\xAB" + Out("rose.edr") + "\xC2\xBB"}));
  EXPECT_TRUE(FakeWriters::Calls.empty());
  // The declined item is listed with a reason, not as an empty line.
  EXPECT_EQ(state_.Port.LastLines().back(), "rose.uxs - " + Echo(tk::kOutputNotOverwritten));

  state_.Port.Answers[qc::kOverwriteExport] = kAnswerYes;
  FakeView yes(kRunDst);
  Run(source, yes);
  // The one call in the list is this run's, as the two runs before it reached no writer. Its
  // output "rose.dst" is what makes the plain name taken for the steps that follow.
  EXPECT_EQ(CalledNames(), std::vector<std::string>{"rose.dst"});

  Setting().OverWrit = 3;  // a numbered name free of companions too
  // A companion alone takes a number as well: "rose (2).dst" is free, but "rose (2).txt" is not,
  // so the whole set moves on to (3).
  Touch("rose (2).txt");
  FakeView numbered(kRunDst);
  Run(source, numbered);
  EXPECT_EQ(CalledNames(), (std::vector<std::string>{"rose.dst", "rose (3).dst"}));

  Setting().OverWrit = 2;  // overwrite: written over the old files
  FakeView overwrite(kRunDst);
  Run(source, overwrite);
  EXPECT_EQ(CalledNames().back(), "rose.dst");
  // The two questions are those of the runs answered No and Yes; numbering and overwriting added
  // none.
  EXPECT_EQ(state_.Port.Asked.size(), 2u);
}

TEST_F(ExportRunTest, OverwritingReplacesTheCompanionsButKeepsAUsersText) {
  // Takes the place of the fixture's scripted writers for this test, as the point is what the real
  // files hold afterwards.
  ScopedExportWriters real(BuiltInExportWriters());
  FakeSource source(pattern_, {File(Src("rose.uxs"), SmallDesign())});
  Setting().KeepName = true;
  Setting().OverWrit = 2;
  Touch("rose.dst", "old stitches");
  Touch("rose.edr", "old colours");
  // The text is a user's own and not a colour list of the program's. Overwriting replaces the old
  // stitches and the old .edr, but must leave this file as it is although it bears a companion's
  // name.
  Touch("rose.txt", "my notes on this rose");
  FakeView view(kRunDst);
  Run(source, view);
  EXPECT_EQ(ExportRun().ExportedCount, 1);
  EXPECT_NE(ReadWholeFile(Out("rose.dst")), "old stitches");
  EXPECT_NE(ReadWholeFile(Out("rose.edr")), "old colours");
  EXPECT_EQ(ReadWholeFile(Out("rose.txt")), "my notes on this rose");
  EXPECT_TRUE(fs::exists(Out("rose.rgb")));
}

TEST_F(ExportRunTest, ASecondClickStopsAfterTheItemInHand) {
  std::vector<FakeItem> items;
  for (int i = 0; i < 5; ++i) items.push_back(File(Src(std::to_string(i) + ".uxs"), SmallChart()));
  FakeSource source(pattern_, items);
  Setting().AllFiles = true;
  Setting().KeepName = true;
  FakeView view(1281);
  // The click comes from inside the run, at its first pump. While a run is on, the same click that
  // starts one asks it to stop.
  view.AtPump[1] = [&] { StartExportClicked(pattern_, source, view); };
  Run(source, view);
  // The click disabled the button at once; the run ended after the item in
  // hand, whose next item was already loaded.
  EXPECT_EQ(CalledNames(), std::vector<std::string>{"0.bmp"});
  // The load of "f1" was done before the click was seen. It is not written; the run goes back to
  // the file it started from instead.
  EXPECT_EQ(source.Log, (std::vector<std::string>{"f1", "f0"}));
  EXPECT_EQ(state_.Port.LastLines().front(), Echo(tk::kExportCancelled, {}));
  EXPECT_EQ(state_.Port.LastLines()[1], Echo(tk::kExportedCount, {"1"}));
  const auto off = std::find(view.Log.begin(), view.Log.end(), "start off");
  ASSERT_NE(off, view.Log.end());
  // The request must not outlive the run, or the next one would begin already cancelled.
  EXPECT_FALSE(ExportRun().CancelRequested);
  EXPECT_FALSE(ExportRun().ExportRunning);
}

// A stop ends a run before an item: with none left after the one in hand
// (a single item, the last of a batch) there is no stop to offer, a click
// asks for none, and the report says nothing of a stop.
TEST_F(ExportRunTest, AStopIsOfferedAndReportedOnlyWhileItemsAreLeft) {
  // One row is one run with one click in it. The row tells when the click comes, how many items
  // are written in spite of it, and whether it counted as a stop.
  struct Case {
    const char* name;
    int files;    // with AllFiles when more than one
    int members;  // a library with WholeLib when more than one
    int pump;     // the click comes while the run lets events in for the n-th time
    int written;
    bool stopped;
  };
  // The pump number says which item is in hand. Over three files pump 4 still falls on the second
  // item, so the third is left out, while pump 5 falls on the third, with nothing left to stop.
  // Over three members pump 3 already falls on the last one.
  const Case cases[] = {
      {"one item", 1, 0, 1, 1, false},
      {"first of three files", 3, 0, 1, 1, true},
      {"third of three files loaded", 3, 0, 4, 2, true},
      {"last of three files written", 3, 0, 5, 3, false},
      {"second of three members loaded", 1, 3, 1, 1, true},
      {"last of three members written", 1, 3, 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through the whole loop, so without this the calls of earlier rows would
    // add to the count of written items.
    FakeWriters::Reset();
    std::vector<FakeItem> items;
    for (int i = 0; i < c.files; ++i) items.push_back(File(Src(std::to_string(i) + ".uxs"), SmallChart()));
    if (c.members > 0) {
      // An item is either a file with a model or a library with members, so the model goes before
      // the members are put in.
      items.front().Model.reset();
      for (int m = 0; m < c.members; ++m) items.front().Members.push_back(Member(SmallChart(), "m" + std::to_string(m)));
    }
    FakeSource source(pattern_, items);
    Setting().AllFiles = c.files > 1;
    Setting().WholeLib = c.members > 1;
    // The outputs of earlier rows are still in the folder; with numbering a taken name leads to
    // the next number and not to a refusal, which would spoil the count.
    Setting().OverWrit = 3;
    FakeView view(1281);
    // Starts at 0, which is neither of the expected values, so a row whose pump never comes fails
    // and does not pass by chance.
    int stop_offered = 0;
    view.AtPump[c.pump] = [&] {
      // Read before the click, so that it shows what was on offer while the item was in hand and
      // not what the click made of it.
      stop_offered = StopOfTheRun();
      StartExportClicked(pattern_, source, view);
    };
    Run(source, view);
    EXPECT_EQ(stop_offered, c.stopped ? 7 : -1);
    EXPECT_EQ(static_cast<int>(FakeWriters::Calls.size()), c.written);
    const std::vector<std::string> lines = state_.Port.LastLines();
    ASSERT_FALSE(lines.empty());
    // Compares both ways: the cancelled line must stand first after a stop and must not stand
    // first without one.
    EXPECT_EQ(lines.front() == Echo(tk::kExportCancelled, {}), c.stopped);
    // Start export is switched off just once, by the click that asks for the stop. A click with
    // nothing left to stop must not touch the button.
    EXPECT_EQ(std::count(view.Log.begin(), view.Log.end(), "start off"), c.stopped ? 1 : 0);
    EXPECT_FALSE(ExportRun().CancelRequested);
    EXPECT_FALSE(ExportRun().LastItemInHand);
    EXPECT_EQ(StopOfTheRun(), -1);
  }
}

// The run leaves Start export and the pattern commands as what it leaves
// shown allows: off over a page, where Start export's click would be
// refused, on for a chart (Notes with notes); Export, which closes the
// run's panel, stays on whatever is shown.
TEST_F(ExportRunTest, TheCommandsAgreeWithWhatTheRunLeavesShown) {
  // Each row gives the expected state of the command buttons, by number, and of Start export after
  // a run over two files with the given panel open.
  struct Case {
    const char* name;
    bool spoilt;  // the start file can no longer be shown when the run comes back to it
    int open_panel;
    std::map<int, bool> buttons;
    bool start;
  };
  // The second and third rows differ only in the panel. Over a page button 2 stays on with panel 1
  // open and is off with none, while the other three buttons are off either way.
  const Case cases[] = {
      {"a chart", false, 1, {{2, true}, {4, true}, {8, true}, {9, true}}, true},
      {"a page", true, 1, {{2, true}, {4, false}, {8, false}, {9, false}}, false},
      {"a page, no panel", true, 0, {{2, false}, {4, false}, {8, false}, {9, false}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PatternModel with_notes = SmallChart();
    with_notes.PatternInfoText = "notes";
    FakeSource source(pattern_, {File(Src("a.uxs"), with_notes), File(Src("b.uxs"), SmallChart())});
    Setting().AllFiles = true;
    Setting().OverWrit = 3;
    MainState().OpenPanelState = static_cast<std::int16_t>(c.open_panel);
    FakeView view(1281);
    // Marks the start file as not displayable while the run is under way. It was shown when the
    // run began, so only the return to it at the end is affected.
    if (c.spoilt) view.AtPump[1] = [&] { source.SetDisplayed(0, false); };
    Run(source, view);
    // The loads are the same in every row: the return to the first file is tried whether or not
    // the file can still be shown.
    EXPECT_EQ(source.Log, (std::vector<std::string>{"f1", "f0"}));
    EXPECT_EQ(view.Buttons, c.buttons);
    EXPECT_EQ(view.StartEnabled, c.start);
    // What Start export allows is what its click does: over a page, no run.
    const std::size_t calls = FakeWriters::Calls.size();
    // Where the button is on, a click would start a second run, so only the rows with it off go on
    // to check that the click does nothing.
    if (view.StartEnabled) continue;
    StartExportClicked(pattern_, source, view);
    EXPECT_EQ(FakeWriters::Calls.size(), calls);
    EXPECT_FALSE(view.StartEnabled);
  }
}

// A write that fails in a batch is listed, with the failure's words, among
// the refused items, and the run goes on to the files after it; the report
// ends the run. A run of one item that fails says so alone.
TEST_F(ExportRunTest, AFailedWriteInABatchIsReportedWithTheRest) {
  std::vector<FakeItem> items;
  for (int i = 0; i < 5; ++i) items.push_back(File(Src(std::to_string(i) + ".uxs"), SmallChart()));
  FakeSource source(pattern_, items);
  Setting().AllFiles = true;
  // One stage for each write, in order: the first succeeds and the second fails with 3. The writes
  // after the end of the list succeed, which gives 4 exported and 1 skipped of 5.
  FakeWriters::Stages = {0, 3};
  FakeView view(1281);
  Run(source, view);
  EXPECT_EQ(FakeWriters::Calls.size(), 5u);
  EXPECT_EQ(ExportRun().ExportedCount, 4);
  EXPECT_EQ(ExportRun().ExportSkippedCount, 1);
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportReport});
  const std::vector<std::string> lines = state_.Port.LastLines();
  ASSERT_GE(lines.size(), 3u);
  // The item is listed under its source name, but the failure's words give the whole path it was
  // to be written to. That is "Picture (2).bmp" because the first item had taken the plain name.
  // Only the first three lines are compared, as lines on renamed outputs may follow.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{
                Echo(tk::kExportedCount, {"4"}), Echo(tk::kSkippedCount, {"1"}),
                "1.uxs - " + Echo(tk::kOutputNotWritten, {"\xC2\xAB" + Out("Picture (2).bmp") + "\xC2\xBB"})}));
  // The run ended where it started, on the file it started from.
  EXPECT_EQ(MainState().CurrentPatternPath, Src("0.uxs"));

  FakeWriters::Reset();
  FakeWriters::Stages = {3};
  FakeSource one(pattern_, {File(Src("a.uxs"), SmallChart())});
  Setting().AllFiles = false;
  FakeView single(1281);
  Run(one, single);
  // The list still holds the report of the batch before it, so only the last message is this
  // run's.
  EXPECT_EQ(state_.Port.Shown.back(), mc::kExportFailed);
}

TEST_F(ExportRunTest, FailureMessagesTellTheStage) {
  // Ties the stage a writer returns to the text of the failure message, and tells whether that
  // text takes the output file as its argument.
  struct Case {
    std::int16_t Stage;
    std::uint16_t Text;
    bool NamesTheFile;
  };
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallDesign())});
  // Stages 2 and 5 share a text. Stage 4, the picture that was not saved, is the one whose message
  // names no file.
  for (const Case& c : {Case{2, tk::kOutputNotOpened, true}, Case{3, tk::kOutputNotWritten, true},
                        Case{4, tk::kPictureNotSaved, false}, Case{5, tk::kOutputNotOpened, true}}) {
    FakeWriters::Reset();
    FakeWriters::Stages = {c.Stage};
    FakeView view(1537);
    Run(source, view);
    // Built after the run, because the run sets the output path; the message is expected to quote
    // that very path.
    const std::string file = "\xC2\xAB" + ExportRun().ExportOutputPath + "\xC2\xBB";
    EXPECT_EQ(state_.Port.LastLines(), std::vector<std::string>{c.NamesTheFile ? Echo(c.Text, {file}) : Echo(c.Text)})
        << c.Stage;
  }
}

TEST_F(ExportRunTest, AFailureAlreadyToldIsNotToldAgain) {
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart())});
  // This stage says the user has been told already, so a single failed item ends without any
  // message: neither the failure nor the report is shown, though the writer was called.
  FakeWriters::Stages = {kStageReported};
  FakeView view(1281);
  Run(source, view);
  EXPECT_EQ(FakeWriters::Calls.size(), 1u);
  EXPECT_TRUE(state_.Port.Shown.empty());
  EXPECT_EQ(ExportRun().ExportedCount, 0);
}

TEST_F(ExportRunTest, AReadOnlyTargetStaysWholeAndIsNamed) {
  ScopedExportWriters real(BuiltInExportWriters());
  FakeSource source(pattern_, {File(Src("rose.pat"), SmallChart())});
  Setting().KeepName = true;
  Setting().OverWrit = 2;
  Touch("rose.uxs", "old file");
  ::chmod(Out("rose.uxs").c_str(), 0444);
  FakeView view(1);
  Run(source, view);
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportFailed});
  EXPECT_EQ(state_.Port.LastLines(),
            std::vector<std::string>{Echo(tk::kOutputNotDeleted, {"\xC2\xAB" + Out("rose.uxs") + "\xC2\xBB"}) + " " +
                                     Echo(tk::kReadOnlyMark)});
  EXPECT_EQ(ReadWholeFile(Out("rose.uxs")), "old file");
}

TEST_F(ExportRunTest, TooManyStitchesForBackStitchesNamesTheCount) {
  FakeSource source(pattern_, {File(Src("a.dst"), SmallDesign())});
  // This stage has a message of its own, which carries a count, here 5, and not the output file.
  FakeWriters::Stages = {6};
  FakeView view(1537);
  Run(source, view);
  EXPECT_EQ(state_.Port.LastLines(), std::vector<std::string>{Echo(tk::kTooManyStitches, {"5"})});
}

TEST_F(ExportRunTest, TheReportCountsCompanionsAndListsRefusedItemsSortedWithoutCase) {
  // The two items built with SmallDesign(6) are refused by this format. The expected order "a.uxs"
  // before "C.uxs" holds only when case is ignored, since by bytes the capital C comes first. The
  // two written items are "b.uxs" and "d.uxs", so the second of them gets the number (2).
  FakeSource source(pattern_, {File(Src("b.uxs"), SmallDesign()), File(Src("C.uxs"), SmallDesign(6)),
                               File(Src("a.uxs"), SmallDesign(6)), File(Src("d.uxs"), SmallDesign())});
  Setting().AllFiles = true;
  FakeView view(kTenO);
  Run(source, view);
  EXPECT_EQ(state_.Port.LastLines(),
            (std::vector<std::string>{Echo(tk::kExportedCount, {"2"}), Echo(tk::kColourFilesWritten, {"2", ".edr"}),
                                      Echo(tk::kColourFilesWritten, {"2", ".rgb"}),
                                      Echo(tk::kColourFilesWritten, {"2", ".txt"}),
                                      Echo(tk::kColourFilesWritten, {"2", ".00o"}), Echo(tk::kSkippedCount, {"2"}),
                                      "a.uxs - " + Echo(tk::kExportIncompatible),
                                      "C.uxs - " + Echo(tk::kExportIncompatible),
                                      // The family's name the first item took.
                                      Echo(tk::kOutputWrittenAs, {"\xC2\xABMachine.10o\xC2\xBB",
                                                                  "\xC2\xABMachine (2).10o\xC2\xBB"})}));
  EXPECT_EQ(ExportRun().ExportSkippedCount, 2);
}

// The same companion column of the writer table feeds two kinds of line: the .bmp beside a chart
// is reported as a preview picture, not as a colour file.
TEST_F(ExportRunTest, ChartFormatsAddTheirOwnLine) {
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart())});
  FakeView view(1537);
  Run(source, view);
  EXPECT_EQ(state_.Port.LastLines(), (std::vector<std::string>{Echo(tk::kExportedCount, {"1"}),
                                                               Echo(tk::kPreviewPicturesWritten, {"1"})}));
}

TEST_F(ExportRunTest, AnArchiveMetDuringTheRunIsListed) {
  FakeItem archive;
  archive.Path = Src("more.zip");
  archive.Archive = true;
  // The archive stands between two charts to show that the run passes over it and still writes the
  // one after it.
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart()), archive, File(Src("c.uxs"), SmallChart())});
  Setting().AllFiles = true;
  FakeView view(1281);
  Run(source, view);
  EXPECT_EQ(ExportRun().ExportedCount, 2);
  // Listed after the refused count; the second picture's name is told after it.
  const std::vector<std::string> lines = state_.Port.LastLines();
  // The four lines are the exported count, the skipped count, the archive and the renamed second
  // picture.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "more.zip - " + Echo(tk::kArchiveInExport));
  EXPECT_EQ(lines[3], Echo(tk::kOutputWrittenAs, {"\xC2\xABPicture.bmp\xC2\xBB", "\xC2\xABPicture (2).bmp\xC2\xBB"}));
}

TEST_F(ExportRunTest, AnExportIntoTheSourceFolderListsItAgainWithoutLoading) {
  // The new output changes the folder that is being listed, so the list has to be read again. The
  // log holds the muted refresh and nothing else, which shows that the pattern was not loaded
  // anew, and the muting must be lifted afterwards.
  Setting().ExportTo = source_.Path().string();
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart())});
  FakeView view(1281);
  Run(source, view);
  EXPECT_EQ(source.Log, std::vector<std::string>{"refresh muted"});
  EXPECT_FALSE(MainState().EventsMuted);
  EXPECT_TRUE(std::count(view.Log.begin(), view.Log.end(), "preview on"));
}

TEST_F(ExportRunTest, FastLoadSkipsThePreviewOfAllButTheLastItem) {
  std::vector<FakeItem> items;
  for (int i = 0; i < 3; ++i) items.push_back(File(Src(std::to_string(i) + ".uxs"), SmallChart()));
  FakeSource source(pattern_, items);
  Setting().AllFiles = true;
  Setting().FastLoad = true;
  std::vector<bool> skips;
  FakeView view(1281);
  // The hooks run after this loop has ended, so they may use skips, which outlives the run, but
  // must not use the loop's own pump.
  for (int pump = 1; pump <= 6; ++pump) view.AtPump[pump] = [&] { skips.push_back(ExportRun().SkipPreviewInBatch); };
  Run(source, view);
  // Three files give six pumps, two for each. The first four belong to items with another still to
  // come; the last two belong to the last item, whose preview is drawn because it stays on the
  // screen.
  EXPECT_EQ(skips, (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_FALSE(ExportRun().SkipPreviewInBatch);
}

// The conversion size each write of a run was asked for.
std::vector<int>& ConversionSizesAsked() {
  // A writer row holds a plain function, which cannot capture a local of the test, so the sizes go
  // through this static. It lasts for the whole program, so a test has to clear it before use.
  static std::vector<int> sizes;
  return sizes;
}

// Settings changed while the run is between items (here by the test
// itself, at the first pump) reach none of its later items: the format
// choice, the policy for a taken name, the destination, the fast load and
// the conversion all keep the values the run began with; the change itself
// stands after the run.
TEST_F(ExportRunTest, SettingsChangedMidRunDoNotReachTheRestOfTheRun) {
  const std::array<ExportWriterRow, 1> recording{{
      {kRunDst,
       +[](PatternModel& pattern, const ExportRequest& request) -> std::int16_t {
         // Notes the size carried by the request, not the one in the settings, then hands on to
         // the scripted writer so that names and files come out as in the other tests.
         ConversionSizesAsked().push_back(request.Options.SizeIndex);
         return FakeWriters::Write(pattern, request);
       },
       kColourFiles, nullptr},
  }};
  ScopedExportWriters writers(recording);
  ConversionSizesAsked().clear();
  std::vector<FakeItem> items;
  for (const char* name : {"a.uxs", "b.uxs", "c.uxs"}) items.push_back(File(Src(name), SmallChart()));
  FakeSource source(pattern_, items);
  // Makes the third item's name taken, so the policy can be seen: the refusal the run began with
  // keeps this file, while the overwriting set later would replace it.
  Touch("c.dst", "the user's own c.dst");
  TempFolder elsewhere;
  Setting().AllFiles = true;
  Setting().KeepName = true;
  Setting().OverWrit = 0;
  Setting().FastLoad = true;
  Setting().EmbLarge = 3;
  FakeView view(kRunDst);
  // Runs while the first item is in hand. Each value set here would leave a trace if the run read
  // it again: another folder, the name "changed", a replaced "c.dst", a drawn preview or a size of
  // 7.
  view.AtPump[1] = [&] {
    Setting().ExportTo = elsewhere.Path().string();
    Setting().KeepName = false;
    Setting().FileName = "changed";
    Setting().OverWrit = 2;
    Setting().FastLoad = false;
    Setting().EmbLarge = 7;
  };
  bool skipped_preview = false;
  // Pump 3 falls on the second of three items, which is not the last, so its preview is skipped if
  // the fast load from the start of the run still holds.
  view.AtPump[3] = [&] { skipped_preview = ExportRun().SkipPreviewInBatch; };
  Run(source, view);

  EXPECT_EQ(CalledNames(), (std::vector<std::string>{"a.dst", "b.dst"}));
  for (const WriterCall& call : FakeWriters::Calls) EXPECT_EQ(fs::path(call.Path).parent_path(), exports_.Path());
  EXPECT_EQ(ConversionSizesAsked(), (std::vector<int>{3, 3}));
  EXPECT_TRUE(skipped_preview);
  EXPECT_EQ(ReadWholeFile(Out("c.dst")), "the user's own c.dst");
  // The literal is split because a hex escape takes in every hex digit after it: joined, the c of
  // "c.dst" would be read as part of the escape.
  EXPECT_EQ(state_.Port.LastLines().back(), "c.uxs - " + Echo(tk::kOutputExists, {"\xC2\xAB" "c.dst" "\xC2\xBB"}));
  EXPECT_TRUE(Names(elsewhere.Path()).empty());
  EXPECT_EQ(Setting().OverWrit, 2);
  EXPECT_EQ(Setting().ExportTo, elsewhere.Path().string());
}

TEST_F(ExportRunTest, AnExcludedDestinationStartsNothing) {
  Setting().ExportTo = MainState().InstanceTempFolder;
  // The folder is made to exist, so the refusal can only come from which folder it is and not from
  // its absence.
  fs::create_directories(MainState().InstanceTempFolder);
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart())});
  FakeView view(1281);
  Run(source, view);
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportFolderRefused});
  EXPECT_FALSE(view.StartEnabled);
  EXPECT_TRUE(FakeWriters::Calls.empty());
  EXPECT_FALSE(ExportRun().ExportRunning);
}

// Start export still lit from a pattern no longer shown (the folder behind
// the panel changed to one without it): nothing is loaded, written or
// reported, the choice says why and Start export goes off; over every file
// of the folder as well.
TEST_F(ExportRunTest, NoPatternShownStartsNoRun) {
  for (const bool all_files : {false, true}) {
    FakeWriters::Calls.clear();
    state_.Port.Shown.clear();
    Setting().AllFiles = all_files;
    FakeItem gone = File(Src("gone.uxs"), SmallChart());
    // The first item is where the run would start, and it can no longer be shown. The second one
    // can, so over all files there would be something to write if the run did not stop at the
    // start item.
    gone.Displayed = false;
    FakeSource source(pattern_, {std::move(gone), File(Src("b.uxs"), SmallChart())});
    FakeView view(1281);
    // Clicks directly and not through Run, whose format choice would come first. The one choice
    // recorded is then known to be made by the click itself.
    StartExportClicked(pattern_, source, view);
    EXPECT_TRUE(FakeWriters::Calls.empty()) << all_files;
    EXPECT_TRUE(state_.Port.Shown.empty()) << all_files;
    EXPECT_TRUE(source.Log.empty()) << all_files;
    EXPECT_FALSE(ExportRun().ExportRunning) << all_files;
    EXPECT_FALSE(view.StartEnabled) << all_files;
    ASSERT_EQ(view.Choices.size(), 1u) << all_files;
    EXPECT_FALSE(view.Choices[0].Allowed) << all_files;
    EXPECT_EQ(view.Choices[0].ReasonText, tk::kNothingDisplayed) << all_files;
  }
}

TEST_F(ExportRunTest, EmptyingTheDestinationAsksUnlessItIsTheExportsFolder) {
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart())});
  Setting().CleanOut = true;
  Touch("old.bmp");
  FakeView quiet(1281);
  Run(source, quiet);  // the default exports folder: no question
  EXPECT_TRUE(state_.Port.Asked.empty());
  EXPECT_EQ(Names(exports_.Path()), std::vector<std::string>{"Picture.bmp"});

  // Moves the export to a folder that is not the default one, which is what brings up the question
  // before emptying.
  TempFolder other;
  Setting().ExportTo = other.Path().string();
  std::ofstream(other.File("keep.bmp")) << "x";
  FakeView no(1281);
  Run(source, no);  // question 2 answered No: nothing emptied, the run goes on
  EXPECT_EQ(state_.Port.Asked, std::vector<int>{qc::kEmptyExportFolder});
  EXPECT_EQ(Names(other.Path()), (std::vector<std::string>{"Picture.bmp", "keep.bmp"}));
  state_.Port.Answers[qc::kEmptyExportFolder] = kAnswerYes;
  FakeView yes(1281);
  Run(source, yes);
  // With the folder emptied first, the picture from the run before is gone too, so the plain name
  // is free again and no numbered file appears.
  EXPECT_EQ(Names(other.Path()), std::vector<std::string>{"Picture.bmp"});
}

TEST_F(ExportRunTest, TheProgramsOwnFoldersAreNeverEmptied) {
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart())});
  Setting().CleanOut = true;
  // The answer is ready as Yes, so if the file survives it is because the folder was never offered
  // for emptying, not because the question was declined. The export into it still goes ahead.
  state_.Port.Answers[qc::kEmptyExportFolder] = kAnswerYes;
  fs::create_directories(MainState().DataFolder);
  std::ofstream(MainState().DataFolder + "/Tolvarenne.cfg") << "settings";
  Setting().ExportTo = MainState().DataFolder;
  FakeView view(1281);
  Run(source, view);
  EXPECT_TRUE(state_.Port.Asked.empty());
  EXPECT_TRUE(fs::exists(MainState().DataFolder + "/Tolvarenne.cfg"));
  EXPECT_EQ(ExportRun().ExportedCount, 1);
}

TEST(ExportDestination, ProtectedFolders) {
  // This test has no fixture to put the state back, so it does so itself on its last line. An
  // ASSERT in between would return early and skip that; the checks are therefore EXPECTs.
  const MainWindowState saved = MainState();
  TempFolder folder;
  MainState().DataFolder = folder.File("data");
  MainState().ProgramFolder = folder.File("program");
  MainState().InstanceTempFolder = folder.File("work");
  for (const char* name : {"data", "program", "work", "exports"}) fs::create_directories(folder.File(name));
  // Besides system folders, the list tries other spellings of a folder: a slash at the end, a way
  // round through ".." ("/tmp/../sbin" is "/sbin") and the empty path. The home folder falls back
  // to "/root" where HOME is not set.
  for (const std::string& path :
       {std::string("/"), std::string("/usr"), std::string("/usr/"), std::string("/etc"), std::string("/var"),
        std::string("/bin"), std::string("/lib"), std::string("/lib64"), std::string("/boot"), std::string("/tmp/../sbin"),
        std::string("/proc"), std::string(std::getenv("HOME") ? std::getenv("HOME") : "/root"), folder.File("data"),
        folder.File("program/"), folder.File("work"), std::string("")})
    EXPECT_TRUE(IsExportEmptyingRefused(path)) << path;
  EXPECT_FALSE(IsExportEmptyingRefused(folder.File("exports")));
  EXPECT_FALSE(IsExportEmptyingRefused("/tmp"));
  // This is the general check and not the export's own. A folder deep below "/usr" passes it.
  EXPECT_FALSE(IsEmptyingRefused("/usr/share/doc/nothing-here"));
  EXPECT_TRUE(SourceDiffersFromExport(folder.File("data"), folder.File("exports")));
  // Both paths lead to the same folder once ".." and the last slash are resolved, so a comparison
  // of the bare texts would wrongly find a difference.
  EXPECT_FALSE(SourceDiffersFromExport(folder.File("data"), folder.File("work/../data/")));
  MainState() = saved;
}

TEST_F(ExportRunTest, HostileMemberNamesStayInTheExportFolder) {
  FakeItem library;
  library.Path = Src("lib.plb");
  // Separators and leading dots go, so "a/b\c" becomes "abc" and "/etc/passwd" becomes
  // "etcpasswd". The names ".." and the two control characters leave nothing, so they fall back to
  // "Picture" and "Picture (2)". Of the 300 letters 251 stay, which with ".bmp" makes 255, the
  // longest file name common Linux file systems take.
  for (const std::string& name : {std::string("../../escape"), std::string("a/b\\c"), std::string(".."),
                                  std::string("\x01\x02"), std::string(300, 'x'), std::string("/etc/passwd")})
    library.Members.push_back(Member(SmallChart(), name));
  FakeSource source(pattern_, {library});
  Setting().WholeLib = true;
  Setting().KeepName = true;
  Setting().OverWrit = 3;
  // Two levels deep on purpose: from here "../../escape" would land in the exports folder itself,
  // so the listings of both outer folders would show a name that got out.
  const fs::path inside = exports_.Path() / "deep" / "inside";
  fs::create_directories(inside);
  Setting().ExportTo = inside.string();
  FakeView view(1281);
  Run(source, view);
  // A name longer than a file name may be is cut to fit.
  EXPECT_EQ(Names(inside), (std::vector<std::string>{"Picture (2).bmp", "Picture.bmp", "abc.bmp", "escape.bmp",
                                                     "etcpasswd.bmp", std::string(251, 'x') + ".bmp"}));
  EXPECT_EQ(Names(exports_.Path()), std::vector<std::string>{"deep"});
  EXPECT_EQ(Names(exports_.Path() / "deep"), std::vector<std::string>{"inside"});
  EXPECT_TRUE(Names(source_.Path()).empty());
  EXPECT_EQ(ExportRun().ExportSkippedCount, 0);
}

TEST_F(ExportRunTest, FoldersAndPipesAtTheOutputAreNeverReplaced) {
  FakeSource source(pattern_, {File(Src("rose.uxs"), SmallDesign())});
  Setting().KeepName = true;
  fs::create_directory(Out("rose.dst"));
  // A pipe at a companion's name. Opening one for writing waits for a reader, so a run that tried
  // to write to it would hang.
  ASSERT_EQ(::mkfifo(Out("rose.txt").c_str(), 0600), 0);
  for (int policy : {0, 1, 2}) {
    Setting().OverWrit = static_cast<std::int16_t>(policy);
    // Yes is ready for the asking policy, so a missing write cannot be put down to a declined
    // question.
    state_.Port.Answers[qc::kOverwriteExport] = kAnswerYes;
    FakeView view(kRunDst);
    Run(source, view);
    EXPECT_TRUE(FakeWriters::Calls.empty()) << policy;
    // One each time and not a growing sum, as every run starts its counts afresh.
    EXPECT_EQ(ExportRun().ExportSkippedCount, 1) << policy;
  }
  EXPECT_TRUE(state_.Port.Asked.empty());  // nothing to ask about
  Setting().OverWrit = 3;
  FakeView numbered(kRunDst);
  Run(source, numbered);
  // The folder and the pipe count as taken names, so the whole set of files moves on to the number
  // (2).
  EXPECT_EQ(CalledNames(), std::vector<std::string>{"rose (2).dst"});
}

TEST_F(ExportRunTest, AnUnwritableDestinationFailsWithItsStage) {
  ScopedExportWriters real(BuiltInExportWriters());
  std::ofstream(exports_.File("plain")) << "a file, not a folder";
  // A path that leads through a plain file can be neither opened nor created, whatever the rights
  // of the user running the test.
  Setting().ExportTo = exports_.File("plain/inside");
  FakeSource source(pattern_, {File(Src("rose.uxs"), SmallDesign())});
  FakeView view(kRunDst);
  Run(source, view);
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportFailed});
  // The folder lies under a file: the system says so.
  EXPECT_EQ(state_.Port.LastLines(),
            std::vector<std::string>{Echo(tk::kOutputNotOpenedWhy, {"\xC2\xAB" + ExportRun().ExportOutputPath + "\xC2\xBB",
                                                                    Echo(tk::kReasonGone)})});
}

// A file the system refuses to make: the failure message says why, as the
// system said it (here a folder of the kernel, where nobody may make one).
TEST_F(ExportRunTest, AWriteTheSystemRefusesSaysWhy) {
  if (!fs::is_directory("/sys/kernel")) GTEST_SKIP() << "no folder that refuses new files";
  ScopedExportWriters real(BuiltInExportWriters());
  pattern_ = SmallChart();
  const ExportWriterRow* row = FindExportWriter(1);
  ASSERT_NE(row, nullptr);
  // The writer is called here without a run, so the test sets the path that the message later
  // quotes.
  ExportRun().ExportOutputPath = "/sys/kernel/rose.uxs";
  EXPECT_EQ(CallExportWriter(*row, pattern_, MakeExportRequest(1, ExportRun().ExportOutputPath, {})), kStageOpening);
  const int error = ExportRun().ExportSystemError;
  // Which error comes depends on the system: the kernel folder may refuse by permission, or be
  // mounted read-only, as is common in containers. The expected reason below follows from the one
  // that came.
  ASSERT_TRUE(error == EACCES || error == EPERM || error == EROFS) << error;
  const std::string reason = Echo(error == EROFS ? tk::kReadOnlyDrive : tk::kReasonPermissionDenied);
  EXPECT_EQ(ComposeMessage(mc::kExportFailed, GatherMessageInputs(mc::kExportFailed, false)).Text,
            Echo(tk::kOutputNotOpenedWhy, {"\xC2\xAB/sys/kernel/rose.uxs\xC2\xBB", reason}));
}

TEST_F(ExportRunTest, AStageLeftByAnEarlierFailureDoesNotStopTheNextExport) {
  // This writer does not touch the stage, so the run must clear it before each write. Otherwise
  // the old 3 would count both good exports as failed.
  ExportRun().ExportStage = 3;
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart()), File(Src("b.uxs"), SmallChart())});
  Setting().AllFiles = true;
  FakeView view(2561);  // a writer that reports success by leaving the stage alone
  Run(source, view);
  EXPECT_EQ(FakeWriters::Calls.size(), 2u);
  EXPECT_EQ(ExportRun().ExportedCount, 2);
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportReport});
}

TEST_F(ExportRunTest, CountsGoBeyondSixteenBits) {
  std::vector<FakeItem> items(kManyItems);
  // Starting at 100000 gives every name six digits, so the order by text is also the order by
  // number and "f100000.uxs" comes first in the sorted list.
  for (std::size_t i = 0; i < items.size(); ++i) items[i].Path = Src("f" + std::to_string(100000 + i) + ".uxs");
  // Only the start item is given a model; the others leave theirs unset, which keeps 40000 items
  // cheap.
  items[0].Model = std::make_shared<const PatternModel>(SmallChart());
  FakeSource source(pattern_, std::move(items));
  Setting().AllFiles = true;
  // The scripted writer then only records its calls, which spares the disk 40000 files.
  FakeWriters::MakeFiles = false;
  FakeView view(1281);
  Run(source, view);
  EXPECT_EQ(ExportRun().ExportedCount, 40000);
  EXPECT_EQ(state_.Port.LastLines().front(), Echo(tk::kExportedCount, {"40000"}));

  // The same run to a format every item refuses: 40,000 lines, sorted.
  FakeWriters::Reset();
  FakeView refused(1);
  // Puts the shown pattern and its path back to the first item before the second run.
  pattern_ = SmallChart();
  MainState().CurrentPatternPath = Src("f100000.uxs");
  Run(source, refused);
  EXPECT_EQ(ExportRun().ExportSkippedCount, 40000);
  ASSERT_EQ(WorkLists().SortedWorkList.size(), 40000u);
  EXPECT_EQ(WorkLists().SortedWorkList.front().Text, "f100000.uxs - " + Echo(tk::kExportIncompatible));
  EXPECT_EQ(state_.Port.LastLines()[1], Echo(tk::kSkippedCount, {"40000"}));
}

TEST_F(ExportRunTest, WithEveryNameTakenNothingReachesAWriter) {
  Touch("Picture.bmp");
  // With the plain name this takes 10000 names, up to the number 10000. The run is expected to
  // have given up by then, so a higher limit in the search for a free name needs a longer loop
  // here.
  for (int n = 2; n <= 10000; ++n) Touch("Picture (" + std::to_string(n) + ").bmp");
  FakeSource source(pattern_, {File(Src("a.uxs"), SmallChart())});
  FakeView view(1281);
  Run(source, view);
  EXPECT_TRUE(FakeWriters::Calls.empty());
  EXPECT_EQ(state_.Port.LastLines().back(), "a.uxs - " + Echo(tk::kNoFreeOutputName));
}

TEST_F(ExportRunTest, ThreeDstFilesEqualDirectExports) {
  ScopedExportWriters real(BuiltInExportWriters());
  std::vector<FakeItem> items;
  std::vector<PatternModel> designs;
  for (int i = 0; i < 3; ++i) {
    // Each design differs from the others in its first colour and in two stitches, so a file
    // written from the wrong item, or from data left by the one before, would not match.
    ModelBuilder b;
    b.Embroidery(300, 300).AddColor(1, "CUS", "1", 0x112233 * (i + 1)).AddColor(2, "CUS", "2", 0x445566);
    b.Stitch(0, 0, 1, 1).Stitch(100 + 10 * i, 40, 1).Stitch(400, 300 + i, 2).Stitch(20, 600, 2);
    b.Identity(18, 3, 0, 0, "");
    designs.push_back(b.Build());
    items.push_back(File(Src("d" + std::to_string(i) + ".pes"), designs.back()));
  }
  FakeSource source(pattern_, items);
  Setting().AllFiles = true;
  FakeView view(kRunDst);
  Run(source, view);
  ASSERT_EQ(ExportRun().ExportedCount, 3);

  TempFolder direct;
  // The names the run gives by its default, used here too, so that each pair of files can be found
  // under one name.
  const std::vector<std::string> names = {"Machine.dst", "Machine (2).dst", "Machine (3).dst"};
  for (int i = 0; i < 3; ++i) {
    EmbroideryExportRequest request;
    request.OutputPath = direct.File(names[static_cast<std::size_t>(i)]);
    // The direct export works on its own copy, so the designs kept for comparison stay as they
    // were.
    PatternModel design = designs[static_cast<std::size_t>(i)];
    ASSERT_EQ(ExportEmbroidery(design, kRunDst, request), 0);
    for (const char* extension : {".dst", ".edr", ".rgb", ".txt"}) {
      // Only the extension changes: "Machine (2).dst" gives "Machine (2).edr", with the number
      // kept, so the companions are compared as well as the stitches.
      const std::string name = fs::path(names[static_cast<std::size_t>(i)]).replace_extension(extension).string();
      EXPECT_EQ(ReadWholeFile(Out(name)), ReadWholeFile(direct.File(name))) << name;
    }
  }
}

}  // namespace

namespace {

TEST_F(ExportRunTest, PatternMakerPatAndXsdAreTheSameFile) {
  ScopedExportWriters real(BuiltInExportWriters());
  FakeSource source(pattern_, {File(Src("rose.uxs"), SmallChart())});
  Setting().KeepName = true;
  FakeView pat(513);
  Run(source, pat);
  FakeView xsd(514);
  Run(source, xsd);
  // Counts the second run alone.
  ASSERT_EQ(ExportRun().ExportedCount, 1);
  // Checked first because two empty files would also compare as equal.
  EXPECT_FALSE(ReadWholeFile(Out("rose.pat")).empty());
  EXPECT_EQ(ReadWholeFile(Out("rose.pat")), ReadWholeFile(Out("rose.xsd")));
}

}  // namespace
