#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/file_bytes.h"
#include "formats/embroidery/exp_reader.h"
#include "formats/format_families.h"
#include "formats/loader/loader_fakes.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/unprivileged_run.h"
#include "mainwindow/search_walk.h"
#include "model/main_state.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "search_fakes.h"

namespace fs = std::filesystem;
using namespace search_test;

namespace {

// A reader of test files "W H [emb] [pic]": it records whether the model
// came to it clean and sets what the words say.
struct ShapeReaderLog {
  std::vector<std::string> reads;
  bool all_clean = true;
};
ShapeReaderLog& ShapeLog() {
  static ShapeReaderLog log;
  return log;
}

bool ReadShapeFile(PatternModel& pattern) {
  std::ifstream in(MainState().CurrentPatternPath);
  int w = 0;
  int h = 0;
  if (!(in >> w >> h)) return false;
  ShapeLog().reads.push_back(fs::path(MainState().CurrentPatternPath).filename().string());
  if (pattern.IsEmbroideryPattern || pattern.PictureViewMode != 0 || pattern.PatternWidth != 0 ||
      !pattern.SizeOnlyRead) {
    ShapeLog().all_clean = false;
  }
  pattern.PatternWidth = static_cast<std::int16_t>(w);
  pattern.PatternHeight = static_cast<std::int16_t>(h);
  pattern.FileVersionReal = 2.5f;
  std::string word;
  while (in >> word) {
    if (word == "emb") pattern.IsEmbroideryPattern = true;
    if (word == "pic") pattern.PictureViewMode = 1;
  }
  return true;
}

const ExtensionReader kShapeTable[] = {
    {.Extension = "PAT", .Read = ReadShapeFile, .Family = family::kPCStitch},
    {.Extension = "DST", .Read = ReadShapeFile, .Family = family::kEmbroidery},
};

std::string UxsBytes(int w, int h) { return EncodeUxs(ModelBuilder().Chart(w, h).Model(), uxs::kModeKeepSource); }

// An IntelliQuilter design (version 1: the count at byte 96, then points as
// pairs of floats) that spans `width` x `height` inches.
std::string IqpBytes(float width, float height) {
  ByteBuilder b;
  b.Bytes("StitchV1").Zeros(88).I32(3).Zeros(4);
  b.F32(0).F32(0).F32(width).F32(0).F32(width).F32(height);
  return b.Data();
}

class SearchWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsDefaults();
    root_ = folder_.Path() / "tree";
    fs::create_directories(root_);
    MainWindowState& main = MainState();
    main.InstanceTempFolder = (folder_.Path() / "work").string();
    main.ArchiveTempFolder = main.InstanceTempFolder + "/Archive";
    fs::create_directories(main.ArchiveTempFolder);
    main.WorkRoot.clear();
    main.CurrentPatternPath = "/shown/file.uxs";
    main.SearchFolders = {root_.string(), ""};
    SetMessagePort(&messages_);
    ShapeLog() = {};
    SearchRun().CancelRequested = false;
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    std::error_code ignored;
    fs::permissions(root_ / "locked", fs::perms::owner_all, ignored);
  }
  void Run(std::span<const ExtensionReader> table = kShapeTable) { RunPatternSearch(window_, archives_, table); }
  std::vector<std::string> Found() const { return FoundRelative(root_); }

  TempFolder folder_;
  fs::path root_;
  FakeSearchWindow window_;
  FakeSearchArchives archives_;
  search_test::RecordingMessages messages_;
};

using Names = std::vector<std::string>;

TEST_F(SearchWalkTest, BreadthFirstInNameOrder) {
  WriteTreeFile(root_ / "a" / "c" / "y.pat", "1 1");
  WriteTreeFile(root_ / "a" / "x.pat", "1 1");
  WriteTreeFile(root_ / "z" / "w.pat", "1 1");
  WriteTreeFile(root_ / "b.pat", "1 1");
  WriteTreeFile(root_ / "B.pat", "1 1");
  WriteTreeFile(root_ / ".hidden.pat", "1 1");
  WriteTreeFile(root_ / ".dot" / "h.pat", "1 1");
  WriteTreeFile(root_ / "note.doc", "1 1");
  Run();
  EXPECT_EQ(Found(), (Names{"B.pat", "b.pat", "a/x.pat", "z/w.pat", "a/c/y.pat"}));
  EXPECT_EQ(SearchRun().QueuedFolderCount, 3);
  EXPECT_EQ(SearchRun().ScannedFolderCount, 3);
  EXPECT_EQ(SearchRun().Results[0].Path, root_.string());
  EXPECT_EQ(window_.calls, (Names{"box on", "results 5", "select first", "box off"}));
  EXPECT_FALSE(SearchRun().Running);
  EXPECT_FALSE(MainState().SearchRunning);
  EXPECT_TRUE(MainState().SearchMasks.empty());
}

TEST_F(SearchWalkTest, AFolderWithoutSubFoldersIsOneEmptyPass) {
  WriteTreeFile(root_ / "a.pat", "1 1");
  Run();
  EXPECT_EQ(Found(), Names{"a.pat"});
  EXPECT_EQ(SearchRun().QueuedFolderCount, 0);
  EXPECT_EQ(SearchRun().ScannedFolderCount, 0);
}

TEST_F(SearchWalkTest, NothingFoundSelectsNothing) {
  Run();
  EXPECT_TRUE(Found().empty());
  EXPECT_EQ(window_.calls, (Names{"box on", "results 0", "box off"}));
}

TEST_F(SearchWalkTest, RootsEqualNestedAndIndependent) {
  const fs::path a = root_ / "X" / "A";
  const fs::path ab = root_ / "X" / "AB";
  WriteTreeFile(a / "in_a.pat", "1 1");
  WriteTreeFile(a / "sub" / "deep.pat", "1 1");
  WriteTreeFile(ab / "in_ab.pat", "1 1");
  Setting().SrcBothP = true;

  // The same folder twice (once with a trailing slash): searched once.
  MainState().SearchFolders = {a.string(), a.string() + "/"};
  Run();
  EXPECT_EQ(FoundRelative(a), (Names{"in_a.pat", "sub/deep.pat"}));
  EXPECT_TRUE(messages_.codes.empty());
  EXPECT_EQ(SearchRun().SearchRootCount, 1);

  // The first inside the second: message 14, only the second.
  MainState().SearchFolders = {(a / "sub").string(), a.string()};
  Run();
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kOnlySecondFolderSearched});
  EXPECT_EQ(SearchRun().Results[0].Path, a.string());
  EXPECT_EQ(SearchRun().ResultCount(), 2);

  // The second inside the first: message 15, only the first.
  messages_.codes.clear();
  MainState().SearchFolders = {a.string(), (a / "sub").string()};
  Run();
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kOnlyFirstFolderSearched});
  EXPECT_EQ(SearchRun().Results[0].Path, a.string());
  EXPECT_EQ(SearchRun().ResultCount(), 2);

  // X/A and X/AB share a prefix but neither holds the other.
  messages_.codes.clear();
  MainState().SearchFolders = {a.string(), ab.string()};
  Run();
  EXPECT_TRUE(messages_.codes.empty());
  EXPECT_EQ(SearchRun().SearchRootCount, 2);
  EXPECT_EQ(SearchRun().Results[0].Path, a.string() + "|" + ab.string());
  EXPECT_EQ(FoundRelative(root_ / "X"), (Names{"A/in_a.pat", "AB/in_ab.pat", "A/sub/deep.pat"}));

  // An unset second folder is no second root.
  MainState().SearchFolders = {a.string(), ""};
  Run();
  EXPECT_EQ(SearchRun().Results[0].Path, a.string());
  EXPECT_EQ(SearchRun().SearchRootCount, 1);

  // Without SrcBothP only the first is searched.
  Setting().SrcBothP = false;
  Run();
  EXPECT_EQ(SearchRun().Results[0].Path, a.string());
  EXPECT_EQ(SearchRun().ResultCount(), 2);
}

TEST_F(SearchWalkTest, QuickSearchOpensNothingAndFullSearchProbes) {
  using namespace loader_test;
  WriteTreeFile(root_ / "a.pat", "x");
  WriteTreeFile(root_ / "b.txt", "x");
  WriteTreeFile(root_ / "c.xsm", "x");
  Fakes() = {};
  Run(FakeTable());
  EXPECT_TRUE(Fakes().calls.empty());
  EXPECT_EQ(Found(), (Names{"a.pat", "b.txt", "c.xsm"}));
  for (const SearchResult& r : SearchRun().Results) EXPECT_EQ(r.Version, "v0");

  // A full search tries the search column's readers: the three PAT readers,
  // the quilting TXT but not the text page, the XSM reader without its
  // package test. (Each starts from the per-file reset, which leaves the
  // title the fakes mark alone.)
  Setting().SrcQuick = false;
  Fakes() = {};
  Fakes().answers[kQuiltTxt] = true;
  Run(FakeTable());
  for (std::string& call : Fakes().calls) call = call.substr(0, call.find(' '));
  EXPECT_EQ(Fakes().calls, (Names{"1", "2", "3", "4", "7"}));
  EXPECT_EQ(Found(), Names{"b.txt"});
}

TEST_F(SearchWalkTest, EachProbeStartsClean) {
  Setting().SrcQuick = false;
  WriteTreeFile(root_ / "a.pat", "10 20 emb pic");
  WriteTreeFile(root_ / "b.pat", "30 20");
  WriteTreeFile(root_ / "c.dst", "5 5 emb");
  Setting().SrcPtOri = 1;  // portrait
  Run();
  EXPECT_TRUE(ShapeLog().all_clean);
  EXPECT_EQ(ShapeLog().reads, (Names{"a.pat", "b.pat", "c.dst"}));
  // b is landscape; the picture and the embroidery design pass.
  EXPECT_EQ(Found(), (Names{"a.pat", "c.dst"}));
  EXPECT_EQ(SearchRun().Results[1].Width, 10);
  EXPECT_EQ(SearchRun().Results[1].Height, 20);
  EXPECT_EQ(SearchRun().Results[1].Version, "v2.5");
}

TEST_F(SearchWalkTest, AHeightOfZeroHidesNothingElse) {
  Setting().SrcQuick = false;
  Setting().SrcPtOri = 4;  // near square
  WriteTreeFile(root_ / "a.pat", "5 0");
  WriteTreeFile(root_ / "b.pat", "96 100");
  WriteTreeFile(root_ / "c.pat", "not a shape");
  WriteTreeFile(root_ / "d.pat", "100 100");
  Run();
  EXPECT_EQ(Found(), (Names{"b.pat", "d.pat"}));
}

TEST_F(SearchWalkTest, RealFilesWithTheirOwnReaders) {
  Setting().SrcQuick = false;
  WriteTreeFile(root_ / "big.uxs", UxsBytes(120, 80));
  WriteTreeFile(root_ / "bad.uxs", "not a pattern at all");
  WriteTreeFile(root_ / "small.uxs", UxsBytes(30, 40));
  const timespec written[2] = {{1000000000, 0}, {1000000000, 0}};  // 2001-09-09
  ASSERT_EQ(::utimensat(AT_FDCWD, (root_ / "small.uxs").c_str(), written, 0), 0);
  Setting().SearchSizeCriterion[0] = 1;  // up to 50 x 50 cells
  Run(ReaderTable());
  EXPECT_EQ(Found(), Names{"small.uxs"});
  EXPECT_EQ(SearchRun().Results[1].Width, 30);
  EXPECT_EQ(SearchRun().Results[1].Height, 40);
  EXPECT_EQ(SearchRun().Results[1].FileSize, static_cast<std::int64_t>(UxsBytes(30, 40).size()));
  EXPECT_EQ(SearchRun().Results[1].FileDate, 1000000000);
}

// A stitch file's reader stops without the size in size-only mode: a hit
// is read whole once, and gives the size the loaded design has.
TEST_F(SearchWalkTest, AMachineDesignHitGivesItsSize) {
  Setting().SrcQuick = false;
  // EXP stitches of two signed bytes in 0.1 mm: a right angle of 12 by 5 mm.
  const std::string exp = std::string("\x00\x00\x78\x00\x00\x32", 6);
  WriteTreeFile(root_ / "angle.exp", exp);
  WriteTreeFile(root_ / "chart.uxs", UxsBytes(30, 40));
  Run(ReaderTable());
  ASSERT_EQ(Found(), (Names{"angle.exp", "chart.uxs"}));
  PatternModel loaded;
  ResetPattern(loaded);
  MainState().CurrentPatternPath = (root_ / "angle.exp").string();
  ASSERT_TRUE(ReadEXPFile(loaded));
  ASSERT_GT(loaded.PatternWidth, 0);
  const SearchResult& design = SearchRun().Results[1];
  EXPECT_EQ(design.Width, loaded.PatternWidth);
  EXPECT_EQ(design.Height, loaded.PatternHeight);
  EXPECT_TRUE(design.IsDesign);
  EXPECT_EQ(SearchRun().Results[2].Width, 30);
  EXPECT_FALSE(SearchRun().Results[2].IsDesign);
}

// Quilting designs are tested by their size in tenths of a millimetre as
// charts are by their cells, though their readers stop before the size in
// size-only mode; in a folder and in an archive alike.
TEST_F(SearchWalkTest, QuiltingDesignsAreFoundByTheirSize) {
  Setting().SrcQuick = false;
  Setting().SrcRdArc = true;
  WriteTreeFile(root_ / "a.iqp", IqpBytes(0.1f, 0.1f));  // 25 x 25
  WriteTreeFile(root_ / "b.iqp", IqpBytes(0.3f, 0.3f));  // 76 x 76
  WriteTreeFile(root_ / "c.iqp", IqpBytes(0.1f, 1.5f));  // 25 x 381
  WriteTreeFile(root_ / "d.iqp", IqpBytes(0.6f, 0.6f));  // 152 x 152
  WriteTreeFile(root_ / "e.iqp", IqpBytes(1.5f, 1.5f));  // 381 x 381
  WriteTreeFile(root_ / "f.zip", "PK");
  archives_.members["f.zip"] = {{"G.IQP", IqpBytes(0.3f, 0.1f)}};  // 76 x 25
  struct Case {
    int size_class;
    int orientation;
    Names found;
  };
  const Case cases[] = {
      {1, 0, {"a.iqp", "G.IQP"}},             // up to 2,500
      {2, 0, {"b.iqp", "c.iqp"}},             // 2,501 .. 10,000
      {3, 0, {"d.iqp"}},                      // 10,001 .. 40,000
      {4, 0, {"e.iqp"}},                      // from 40,001
      {5, 0, {"b.iqp", "G.IQP"}},             // 626 .. 5,776
      {0, 1, {"c.iqp"}},                      // portrait
      {0, 2, {"G.IQP"}},                      // landscape
      {0, 3, {"a.iqp", "b.iqp", "d.iqp", "e.iqp"}},  // square
  };
  Setting().SearchSizeCriterion[1] = 25;
  Setting().SearchSizeCriterion[2] = 76;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.size_class << ", orientation " << c.orientation);
    Setting().SearchSizeCriterion[0] = static_cast<std::int16_t>(c.size_class);
    Setting().SrcPtOri = static_cast<std::int16_t>(c.orientation);
    Run(ReaderTable());
    Names found;
    for (const std::string& path : Found()) found.push_back(fs::path(path).filename().string());
    EXPECT_EQ(found, c.found);
  }
  // A hit gives the size it was tested by.
  ASSERT_EQ(SearchRun().ResultCount(), 4);
  EXPECT_EQ(SearchRun().Results[4].Width, 381);
  EXPECT_EQ(SearchRun().Results[4].Height, 381);
  EXPECT_TRUE(SearchRun().Results[4].IsDesign);
}

// The day criterion and the hits' dates come from each file's own
// attributes, whether its first bytes reached its end or not.
TEST_F(SearchWalkTest, TheDayOfEachFileDecidesAndIsShown) {
  Setting().SrcQuick = false;
  const std::string small = UxsBytes(30, 40);
  const std::string large = small + std::string(5000, '\0');  // read no further than its size
  ASSERT_LT(small.size(), 4096u);
  ASSERT_GT(large.size(), 4096u);
  WriteTreeFile(root_ / "old_small.uxs", small);
  WriteTreeFile(root_ / "old_large.uxs", large);
  WriteTreeFile(root_ / "new.uxs", small);
  const timespec old_day[2] = {{1000000000, 0}, {1000000000, 0}};  // 2001-09-09
  for (const char* name : {"old_small.uxs", "old_large.uxs"})
    ASSERT_EQ(::utimensat(AT_FDCWD, (root_ / name).c_str(), old_day, 0), 0);
  Setting().SearchDateCriterion = {4, 1, 2001};  // in the year 2001
  Run(ReaderTable());
  ASSERT_EQ(Found(), (Names{"old_large.uxs", "old_small.uxs"}));
  EXPECT_EQ(SearchRun().Results[1].FileDate, 1000000000);
  EXPECT_EQ(SearchRun().Results[2].FileDate, 1000000000);
  EXPECT_EQ(SearchRun().Results[1].FileSize, static_cast<std::int64_t>(large.size()));
  EXPECT_EQ(SearchRun().Results[2].FileSize, static_cast<std::int64_t>(small.size()));
}

// Drawings and quilting texts run far beyond the first bytes that settle a
// probe: each file is probed once for all the readers of its extension, a
// drawing's long header once more with a larger prefix, and none whole. A
// quilting path that is a hit is then read whole once for its size, which
// its readers take only from its points.
TEST_F(SearchWalkTest, LargeTextsAreProbedByTheirFirstBytes) {
  Setting().SrcQuick = false;
  std::string quilt = "\"Feathers\r\nAW 100\r\n";
  while (quilt.size() < 200000) quilt += "1.25 0.5\r\n2.5 0.75\r\n";
  std::string gcode = "N10G00X0.0000Y0.0000\r\n";
  for (int i = 0; gcode.size() < 200000; ++i) gcode += "N" + std::to_string(20 + i % 9000) + "G01X1.5Y2.5\r\n";
  std::string drawing = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n";
  for (int i = 0; i < 400; ++i) drawing += "9\n$SETTING" + std::to_string(i) + "\n70\n0\n";
  drawing += "9\n$EXTMIN\n10\n0.0\n20\n0.0\n9\n$EXTMAX\n10\n50.0\n20\n30.0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  while (drawing.size() < 200000) drawing += "0\nLINE\n8\n0\n10\n1.0\n20\n2.0\n11\n3.0\n21\n4.0\n";
  drawing += "0\nENDSEC\n0\nEOF\n";
  WriteTreeFile(root_ / "feathers.txt", quilt);
  WriteTreeFile(root_ / "path.pat", gcode);
  WriteTreeFile(root_ / "star.dxf", drawing);
  const std::int64_t before = FileBytesReadSoFar();
  Run(ReaderTable());
  EXPECT_EQ(Found(), (Names{"feathers.txt", "path.pat", "star.dxf"}));
  const auto whole = static_cast<std::int64_t>(quilt.size() + gcode.size());
  EXPECT_LE(FileBytesReadSoFar() - before, 3 * 4096 + 64 * 1024 + whole);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_TRUE(SearchRun().Results[i].IsDesign);
    EXPECT_GT(SearchRun().Results[i].Width, 0);
  }
}

TEST_F(SearchWalkTest, TheShownPatternAndTheSavedStateStay) {
  Pattern() = ModelBuilder().Chart(7, 9).AddColor(1, "DMC", "310", 0x000000).Full(1, 1, 1).Build();
  Pattern().FileVersionReal = 3;
  const std::string before = DumpPattern(Pattern());
  Setting().SrcQuick = false;
  Setting().Archives = 2;
  WriteTreeFile(root_ / "a.uxs", UxsBytes(30, 40));
  WriteTreeFile(root_ / "b.uxs", UxsBytes(60, 40));
  Run(ReaderTable());
  EXPECT_EQ(SearchRun().ResultCount(), 2);
  EXPECT_EQ(DumpPattern(Pattern()), before);
  EXPECT_EQ(MainState().CurrentPatternPath, "/shown/file.uxs");
  EXPECT_EQ(Setting().Archives, 2);
  EXPECT_FALSE(MainState().SizeOnlyMode);
  EXPECT_EQ(MainState().ArchiveTempFolder, MainState().InstanceTempFolder + "/Archive");
}

TEST_F(SearchWalkTest, LinksToFoldersAreNotFollowed) {
  WriteTreeFile(root_ / "a" / "x.pat", "1 1");
  fs::create_directory_symlink(root_, root_ / "a" / "loop");
  fs::create_directory_symlink(root_ / "a", root_ / "again");
  fs::create_symlink(root_ / "a" / "x.pat", root_ / "link.pat");
  fs::create_symlink(root_ / "missing.pat", root_ / "dangling.pat");
  Run();
  // The link to a file is followed, the links to folders are not.
  EXPECT_EQ(Found(), (Names{"link.pat", "a/x.pat"}));
}

// Root lists a folder of mode 000: the search is an ordinary user's, run in
// a child process.
TEST_F(SearchWalkTest, AnUnlistableFolderIsSkipped) {
  WriteTreeFile(root_ / "a" / "x.pat", "1 1");
  WriteTreeFile(root_ / "locked" / "hidden.pat", "1 1");
  WriteTreeFile(root_ / "z" / "y.pat", "1 1");
  fs::permissions(root_ / "locked", fs::perms::none);
  const std::string found = RunUnprivileged([this] {
    Run();
    std::string names;
    for (const std::string& name : Found()) names += name + " ";
    return names;
  });
  EXPECT_EQ(found, "a/x.pat z/y.pat ");
}

TEST_F(SearchWalkTest, AFolderGoneBeforeItsScanHidesNothingElse) {
  // Runs under root too: the folder cannot be listed because it is gone.
  WriteTreeFile(root_ / "a" / "x.pat", "1 1");
  WriteTreeFile(root_ / "b" / "gone.pat", "1 1");
  WriteTreeFile(root_ / "c" / "y.pat", "1 1");
  const fs::path doomed = root_ / "b";
  window_.on_progress = [doomed](double) { fs::remove_all(doomed); };
  Run();
  EXPECT_EQ(Found(), (Names{"a/x.pat", "c/y.pat"}));
}

TEST_F(SearchWalkTest, AFifoIsNotOpened) {
  Setting().SrcQuick = false;
  ASSERT_EQ(::mkfifo((root_ / "pipe.pat").c_str(), 0600), 0);
  WriteTreeFile(root_ / "real.pat", "2 2");
  Run();
  EXPECT_EQ(Found(), Names{"real.pat"});
}

TEST_F(SearchWalkTest, TheWorkFoldersAreSkipped) {
  WriteTreeFile(root_ / "a.pat", "1 1");
  WriteTreeFile(root_ / "work" / "b.pat", "1 1");
  WriteTreeFile(root_ / "runtime" / "99" / "c.pat", "1 1");
  MainState().InstanceTempFolder = (root_ / "work").string();
  MainState().WorkRoot = (root_ / "runtime").string();
  Run();
  EXPECT_EQ(Found(), Names{"a.pat"});
}

TEST_F(SearchWalkTest, CancelDuringTheWalkListsNoArchive) {
  Setting().SrcRdArc = true;
  WriteTreeFile(root_ / "root.pat", "1 1");
  WriteTreeFile(root_ / "box.zip", "PK rest");
  WriteTreeFile(root_ / "a" / "first.pat", "1 1");
  WriteTreeFile(root_ / "b" / "second.pat", "1 1");
  WriteTreeFile(root_ / "c" / "third.pat", "1 1");
  archives_.members["box.zip"] = {{"IN.PAT", "1 1"}};
  // The first progress above 0 comes at the start of folder b.
  window_.on_progress = [](double) { SearchRun().CancelRequested = true; };
  Run();
  EXPECT_EQ(Found(), (Names{"root.pat", "a/first.pat"}));
  EXPECT_EQ(archives_.calls, Names{});
  EXPECT_EQ(window_.calls, (Names{"box on", "results 2", "select first", "box off"}));
}

// A stop acts before the next folder is opened: a tree of thousands of
// sibling folders must not be listed to its end (each with the window's
// events run) once the user has stopped.
TEST_F(SearchWalkTest, AStopOpensNoFurtherFolder) {
  for (int i = 0; i < 50; ++i) WriteTreeFile(root_ / ("f" + std::to_string(100 + i)) / "x.pat", "1 1");
  int steps_after_stop = -1;
  window_.on_progress = [&steps_after_stop](double) {
    SearchRun().CancelRequested = true;
    ++steps_after_stop;
  };
  Run();
  EXPECT_EQ(steps_after_stop, 0);
  EXPECT_LE(Found().size(), 1u);
}

TEST_F(SearchWalkTest, ArchivesAreListedNumberedAndProbed) {
  Setting().SrcRdArc = true;
  WriteTreeFile(root_ / "a.zip", "PK one");
  WriteTreeFile(root_ / "b.zip", "PK two");
  WriteTreeFile(root_ / "c.7z", "7z three");
  WriteTreeFile(root_ / "plain.pat", "1 1");
  archives_.members["a.zip"] = {{"ROSE.PAT", "1 1"}, {"ROSE.EDR", "x"}};
  archives_.members["b.zip"] = {{"notes.doc", "x"}};
  archives_.members["c.7z"] = {{"TULIP.PAT", "3 3"}, {"LEAF.DST", "4 4"}};
  Setting().SrcQuick = false;
  Run();
  // b.zip holds no chosen type: it takes no folder number.
  EXPECT_EQ(archives_.calls, (Names{"signature a.zip", "signature b.zip", "signature c.7z", "list a.zip into 0001",
                                    "extract a.zip into 0001", "list b.zip into 0002", "list c.7z into 0002",
                                    "extract c.7z into 0002"}));
  const std::string archive_folder = MainState().InstanceTempFolder + "/Archive/";
  EXPECT_EQ(FoundRelative(MainState().InstanceTempFolder + "/Archive"),
            (Names{root_.string() + "/plain.pat", "0001/ROSE.PAT", "0002/TULIP.PAT", "0002/LEAF.DST"}));
  EXPECT_EQ(SearchRun().ArchiveResultCount, 3);
  EXPECT_EQ(SearchRun().SearchArchiveCount, 3);
  EXPECT_EQ(SearchRun().Results[2].ArchivePath, (root_ / "a.zip").string());
  EXPECT_EQ(SearchRun().Results[3].Width, 3);
  EXPECT_EQ(window_.rows[0].Text, "7z->LEAF.DST");

  // A second search numbers its folders from 0001 again.
  archives_.calls.clear();
  Run();
  EXPECT_EQ(archives_.calls[3], "list a.zip into 0001");
  EXPECT_EQ(SearchRun().ArchiveResultCount, 3);
}

TEST_F(SearchWalkTest, ArchivesNeedTheSettingAndAFullSearchTheirSignature) {
  WriteTreeFile(root_ / "fake.zip", "NO signature");
  WriteTreeFile(root_ / "real.zip", "PK");
  archives_.members["fake.zip"] = {{"A.PAT", "1 1"}};
  archives_.members["real.zip"] = {{"B.PAT", "1 1"}};
  // SrcRdArc off: an archive is neither a hit nor listed.
  Run();
  EXPECT_TRUE(Found().empty());
  EXPECT_TRUE(archives_.calls.empty());
  // A quick search takes the archive by its name.
  Setting().SrcRdArc = true;
  Run();
  EXPECT_EQ(archives_.calls, (Names{"list fake.zip into 0001", "extract fake.zip into 0001",
                                    "list real.zip into 0002", "extract real.zip into 0002"}));
  // A full search tests the signature first.
  Setting().SrcQuick = false;
  archives_.calls.clear();
  Run();
  EXPECT_EQ(archives_.calls, (Names{"signature fake.zip", "signature real.zip", "list real.zip into 0001",
                                    "extract real.zip into 0001"}));
}

TEST_F(SearchWalkTest, CancelDuringTheArchivesProbesNoCandidate) {
  Setting().SrcRdArc = true;
  WriteTreeFile(root_ / "a.zip", "PK");
  WriteTreeFile(root_ / "b.zip", "PK");
  archives_.members["a.zip"] = {{"A.PAT", "1 1"}};
  archives_.members["b.zip"] = {{"B.PAT", "1 1"}};
  window_.on_progress = [](double) { SearchRun().CancelRequested = true; };
  Run();
  EXPECT_EQ(archives_.calls, (Names{"list a.zip into 0001", "extract a.zip into 0001"}));
  EXPECT_TRUE(Found().empty());
}

}  // namespace
