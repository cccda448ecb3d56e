// The file list's popup menu over a fake window and temporary folders.
#include "mainwindow/file_list_popup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/replacement/crash_points.h"
#include "base/replacement/rename_without_replacing.h"
#include "drawing/sewing_state.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/dialog_state.h"
#include "services/language_texts.h"
#include "services/message_port.h"
#include "services/program_start_port.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/system_reasons.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the message boxes and keeps the codes shown, in order. The texts that go with a
// code are not kept here, so the tests read them from MessageGlobals(), Dialog() or MainState().
class PopupRecordingMessages : public MessagePort {
 public:
  int ShowMessage(int code, ControlHandle) override {
    shown.push_back(code);
    return 0;
  }
  // A question is answered No at once and leaves no entry in shown.
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }
  std::vector<int> shown;
};

// Starts no process: it notes the program and its arguments and reports success or failure as
// succeed says. A start that fails is noted as well, so starts counts attempts.
class RecordingStarter : public ProgramStartPort {
 public:
  DetachedOutcome StartDetached(const std::string& program, const std::vector<std::string>& arguments) override {
    starts.push_back({program, arguments});
    DetachedOutcome outcome;
    outcome.Started = succeed;
    return outcome;
  }
  struct Start {
    std::string Program;
    std::vector<std::string> Arguments;
  };
  std::vector<Start> starts;
  bool succeed = true;
};

// The file list of a folder, sorted; selecting a line "loads" its file.
class FakePopupWindow : public FileListPopupWindow {
 public:
  // The list is filled here, so the files must exist before the window is made, and refills is
  // already 1 before a test does anything. A refill after a rename therefore brings it to 2.
  explicit FakePopupWindow(std::string folder) : folder_(std::move(folder)) { ListRenamedFolder(); }
  int FileLineCount() override { return static_cast<int>(lines.size()); }
  int FileTopLine() override { return top; }
  int SelectedFileLine() override { return selected; }
  std::string FileLineText(int line) override { return lines.at(static_cast<std::size_t>(line)); }
  // Plays the part of the loader: the path becomes current even when displays is false, and only
  // PatternDisplayed tells the two outcomes apart. Pattern() and SelectedFileFamily are left
  // alone, so a test sets those itself. Choosing the same line again counts as another load.
  void SelectFileLine(int line) override {
    selected = line;
    ++loads;
    MainState().CurrentPatternPath = folder_ + "/" + lines.at(static_cast<std::size_t>(line));
    MainState().PatternDisplayed = displays;
  }
  // The order is that of the bytes, capitals before small letters: "Tree.TXT" comes before
  // "Tree.dst". The selected line number is kept as it was, so after a refill it may stand for
  // another file until the code under test selects again.
  void ListRenamedFolder() override {
    lines.clear();
    for (const auto& entry : fs::directory_iterator(folder_)) lines.push_back(entry.path().filename().string());
    std::sort(lines.begin(), lines.end());
    ++refills;
  }
  void OpenPopupMenu(const PopupMenuState& state) override { menus.push_back(state); }
  // Answers without waiting for anyone. An empty dialog_answer is a cancelled dialog (result 0),
  // any other text is confirmed (result 1).
  void ShowRenameDialog() override {
    Dialog().DialogResult = dialog_answer.empty() ? 0 : 1;
    Dialog().DialogResultText = dialog_answer;
  }
  void ShowProgramOptionsDialog() override { ++option_dialogs; }
  void MinimizeWindow() override { ++minimized; }
  void Repaint() override {}
  void PointAtFileList(int x, int y) override { points.push_back({x, y}); }

  std::vector<std::string> lines;
  // Index of the first visible line; a pointer height counts from this line.
  int top = 0;
  int selected = -1;
  int loads = 0;
  int refills = 0;
  // Set to false to imitate a file that is selected but cannot be shown.
  bool displays = true;
  std::vector<PopupMenuState> menus;
  std::string dialog_answer;
  int option_dialogs = 0;
  int minimized = 0;
  std::vector<std::pair<int, int>> points;

 private:
  std::string folder_;
};

// Gives each test a fresh folder tree and freshly reset program state. The code under test works
// on global state and on ports reached through global setters, so both are set before a test and
// cleared after it.
class FileListPopup : public testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    Pattern() = PatternModel{};
    Setting() = Settings{};
    Sewing() = SewingState{};
    Dialog() = DialogState{};
    fs::create_directory(folder_.Path() / "patterns");
    fs::create_directory(folder_.Path() / "settings");
    Setting().ReadPath = Patterns();
    MainState().SettingsFolder = folder_.File("settings");
    MainState().SamplesFolder = folder_.File("samples");
    MainState().ExternalProgramsPath = folder_.File("Tolvarenne2.dat");
    // Number and text take turns, one a line. The texts are cut down to placeholders and single
    // letters so that a test can write out the whole result: "c%1 b%2 k%3 d%4" with 2, 1, 1 and 0
    // gives "c2 b1 k1 d0".
    Languages().LanguageTexts = ParseLanguageFile(
        "0101\n%1\n0102\n%1 (%2)\n010C\n%1 v%2\n%3 %4\n010D\n%1 x %2\n010E\n%1 x %2 in (%3 x %4 mm)\n"
        "010F\nc%1 b%2 k%3 d%4\n0110\nc%1 s%2 j%3\n0111\nc%1 %2\n5004\ntall\n5005\nwide\n");
    // The ports are given the addresses of members of this fixture, so TearDown must take them
    // back before the object goes, or they would point at dead objects.
    SetMessagePort(&messages_);
    SetProgramStartPort(&starter_);
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    SetProgramStartPort(nullptr);
    MainState() = MainWindowState{};
    Pattern() = PatternModel{};
    Setting() = Settings{};
    Languages() = LanguageTextState{};
  }
  std::string Patterns() const { return folder_.File("patterns"); }
  // Replaces a file that already has the name. The stream is a temporary that closes at the end of
  // the statement, so the bytes are on disk when the call returns.
  void Make(const std::string& name, const std::string& content = "x") const {
    std::ofstream(Patterns() + "/" + name) << content;
  }
  // A set, because a directory is read in no fixed order.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Patterns())) names.insert(entry.path().filename().string());
    return names;
  }
  // Right click on the line (195 twips each).
  void RightClick(FakePopupWindow& window, int line) { FileListMouseDown(window, 2, line * 195.0f + 20); }

  TempFolder folder_;
  PopupRecordingMessages messages_;
  RecordingStarter starter_;
};

// The left button, a press below the lines, running sewing and muted events all end before the
// line is selected, which is why loads is still 0 up to the first file that fails to show.
TEST_F(FileListPopup, TheMenuOpensOnlyOnAShownFile) {
  Make("a.pat");
  Make("b.pat");
  FakePopupWindow window(Patterns());
  FileListMouseDown(window, 1, 20);  // left button
  EXPECT_TRUE(window.menus.empty());
  // Two lines of 195 twips fill 0 up to 390, so 390 is the first height that belongs to no line.
  FileListMouseDown(window, 2, 2 * 195.0f);  // below the last line
  EXPECT_TRUE(window.menus.empty());
  EXPECT_EQ(window.loads, 0);
  Sewing().SewingRunning = true;
  RightClick(window, 1);
  EXPECT_TRUE(window.menus.empty());
  Sewing().SewingRunning = false;
  MainState().EventsMuted = true;
  RightClick(window, 1);
  EXPECT_TRUE(window.menus.empty());
  MainState().EventsMuted = false;
  window.displays = false;  // the file could not be shown
  RightClick(window, 1);
  // The press did select and load the line; the menu stays shut because the load left
  // PatternDisplayed false.
  EXPECT_EQ(window.loads, 1);
  EXPECT_TRUE(window.menus.empty());
  window.displays = true;
  window.top = 1;
  FileListMouseDown(window, 2, 20);  // the first visible line is line 1
  ASSERT_EQ(window.menus.size(), 1u);
  EXPECT_EQ(window.selected, 1);
  EXPECT_EQ(FileListLineAt(389, 0, 3), 1);
  EXPECT_EQ(FileListLineAt(390, 0, 3), 2);
  EXPECT_EQ(FileListLineAt(585, 0, 3), -1);
}

// Renaming is off in two separate cases, each tried with the other one absent: a previous folder
// is set, or the folder read is the samples folder.
TEST_F(FileListPopup, EntryStates) {
  PopupMenuInputs in;
  in.ReadPath = "/p";
  in.SamplesFolder = "/s";
  PopupMenuState state = PopupMenuStateOf(in, {});
  EXPECT_TRUE(state.ProgramCaptions.empty());
  EXPECT_TRUE(state.RenamesEnabled);
  EXPECT_TRUE(state.WallpaperEnabled);
  in.PreviousFolder = "/home/u/archives";  // an extract is browsed
  EXPECT_FALSE(PopupMenuStateOf(in, {}).RenamesEnabled);
  in.PreviousFolder = "";
  in.ReadPath = "/s";
  EXPECT_FALSE(PopupMenuStateOf(in, {}).RenamesEnabled);
  in.PictureViewMode = 1;
  EXPECT_FALSE(PopupMenuStateOf(in, {}).WallpaperEnabled);
  // Twenty programs are cut to fifteen captions.
  EXPECT_EQ(PopupMenuStateOf(in, std::vector<std::string>(20, "x")).ProgramCaptions.size(), 15u);

  // The family and the file's extension each can rule the programs out. The extension is compared
  // without regard to case: "rose.Uxs" is refused although family 0 is accepted for a .pat.
  EXPECT_TRUE(OffersExternalPrograms(0, "/p/rose.pat"));
  EXPECT_TRUE(OffersExternalPrograms(-1, "/p/rose.pat"));
  EXPECT_FALSE(OffersExternalPrograms(3, "/p/library.lib"));
  EXPECT_FALSE(OffersExternalPrograms(0, "/p/rose.Uxs"));
}

TEST_F(FileListPopup, ProgramsOfferedAndStarted) {
  const std::string tool = folder_.File("settings/edit");
  // RecordingStarter runs nothing, so the content of the script never matters.
  std::ofstream(tool) << "#!/bin/sh\n";
  ::chmod(tool.c_str(), 0755);
  // EXEFLD and EXEFIL join to the path of the tool. EXELBL and EXEVER make the caption through
  // text 0102, "%1 (%2)", which gives "Edit (2)". FILTYP and the LoadedFormatFamily set below are
  // both 5.
  std::ofstream(folder_.File("settings/External.txt"))
      << "USERID=1\nFILTYP=5\nEXEFLD=" << folder_.File("settings") << "\nEXEFIL=edit\nEXELBL=Edit\nEXEVER=2\n"
      << "EXEMOD=8\n";
  // The blank and the quotes must reach the program as they are: the expected argument list holds
  // one string, the bare path, with no quoting or splitting.
  Make("my \"odd\" rose.pat");
  Make("z.uxs");
  Pattern().LoadedFormatFamily = 5;
  FakePopupWindow window(Patterns());
  RightClick(window, 0);
  ASSERT_EQ(window.menus.size(), 1u);
  EXPECT_EQ(window.menus[0].ProgramCaptions, std::vector<std::string>{"Edit (2)"});
  // Entries count from 1, so 1 is the only caption here and 2 is already past the end.
  ProgramEntryClick(window, 1);
  ASSERT_EQ(starter_.starts.size(), 1u);
  EXPECT_EQ(starter_.starts[0].Program, tool);
  EXPECT_EQ(starter_.starts[0].Arguments, std::vector<std::string>{Patterns() + "/my \"odd\" rose.pat"});
  EXPECT_EQ(window.minimized, 1);
  starter_.succeed = false;
  ProgramEntryClick(window, 1);
  // A failed start is reported with message -70. It is also the second entry in starts, and the
  // click on entry 2 below adds no third.
  EXPECT_EQ(messages_.shown, std::vector<int>{-70});
  ProgramEntryClick(window, 2);  // no such entry
  EXPECT_EQ(starter_.starts.size(), 2u);
  ProgramOptionsEntryClick(window);
  EXPECT_EQ(window.option_dialogs, 1);

  RightClick(window, 1);  // a UXS file: no programs
  EXPECT_TRUE(window.menus.back().ProgramCaptions.empty());
  MainState().SelectedFileFamily = 2;  // a library
  RightClick(window, 0);
  EXPECT_TRUE(window.menus.back().ProgramCaptions.empty());
}

TEST_F(FileListPopup, CaseRenames) {
  EXPECT_EQ(CaseRenamedName(kRenameLowerCase, "Rose.PAT"), "rose.pat");
  EXPECT_EQ(CaseRenamedName(kRenameUpperCase, "Rose.pat"), "ROSE.PAT");
  // Title case raises the first letter of each word, also after a hyphen, and lowers the
  // extension.
  EXPECT_EQ(CaseRenamedName(kRenameTitleCase, "Rose.PAT"), "Rose.pat");
  EXPECT_EQ(CaseRenamedName(kRenameTitleCase, "my-old rose.pcs"), "My-Old Rose.pcs");
  // The two-byte UTF-8 letter C3 89 (É) becomes C3 A9 (é), so the case change covers letters
  // outside ASCII and not single bytes.
  EXPECT_EQ(CaseRenamedName(kRenameLowerCase, "\xC3\x89T\xC3\x89.PAT"), "\xC3\xA9t\xC3\xA9.pat");
}

TEST_F(FileListPopup, RenameToTitleCaseSelectsTheRenamedFile) {
  Make("a.pat");
  Make("my-old rose.PCS", "rose");
  FakePopupWindow window(Patterns());
  RightClick(window, 1);
  RenameEntryClick(window, kRenameTitleCase);
  EXPECT_EQ(Names(), (std::set<std::string>{"a.pat", "My-Old Rose.pcs"}));
  EXPECT_EQ(MainState().CurrentPatternPath, Patterns() + "/My-Old Rose.pcs");
  EXPECT_EQ(window.lines[static_cast<std::size_t>(window.selected)], "My-Old Rose.pcs");
  EXPECT_EQ(window.refills, 2);
  EXPECT_EQ(window.points.size(), 1u);
}

TEST_F(FileListPopup, AnUnchangedNameRenamesNothing) {
  Make("rose.pat");
  FakePopupWindow window(Patterns());
  RightClick(window, 0);
  // The name is in lower case already, so old and new are equal and the folder is not listed
  // again: refills stays at the constructor's 1.
  RenameEntryClick(window, kRenameLowerCase);
  EXPECT_EQ(window.refills, 1);
  EXPECT_EQ(window.points.size(), 1u);  // the pointer goes back all the same
  RenameEntryClick(window, kRenameByDialog);  // the dialog cancelled
  EXPECT_EQ(window.refills, 1);
  EXPECT_EQ(Names(), (std::set<std::string>{"rose.pat"}));
}

TEST_F(FileListPopup, AnEmbroideryDesignTakesItsCompanions) {
  Make("Tree.dst");
  Make("Tree.edr");
  Make("Tree.TXT");
  // The fake window loads nothing into Pattern(), so the test itself marks the design as
  // embroidery.
  Pattern().IsEmbroideryPattern = true;
  FakePopupWindow window(Patterns());
  RightClick(window, 1);  // Tree.TXT sorts first
  ASSERT_EQ(MainState().CurrentPatternPath, Patterns() + "/Tree.dst");
  window.dialog_answer = "Oak.dst";
  RenameEntryClick(window, kRenameByDialog);
  // The companions take the new stem with their extension in lower case: Tree.TXT becomes Oak.txt.
  EXPECT_EQ(Names(), (std::set<std::string>{"Oak.dst", "Oak.edr", "Oak.txt"}));
  EXPECT_EQ(window.lines[static_cast<std::size_t>(window.selected)], "Oak.dst");
}

// A DST and a 10O design of one name, each with every colour file present:
// renaming one takes the files its threads are read from and leaves the
// other design, and what only it reads, as they were; a file of the user's
// in the way of any of them stops the whole rename, and the message names it.
// A .txt of the name that is a quilting design of its own is no worksheet:
// it stays, and stands in nobody's way.
TEST_F(FileListPopup, ADesignsRenameTakesItsColourFilesAndNoOtherDesign) {
  // The bytes differ from file to file, so the comparison at the end of each case shows which old
  // file a new name really holds, not just that the name exists.
  const std::map<std::string, std::string> worksheet_set = {
      {"shamrockin.dst", "dst stitches"}, {"shamrockin.10o", "10o stitches"}, {"shamrockin.00o", "10o colours"},
      {"shamrockin.edr", "edr colours"},  {"shamrockin.rgb", "rgb colours"},  {"shamrockin.txt", "Product Name: x"},
      {"shamrockin.col", "1\n0,1,2,3\n"}};
  // Points in inches, one a line, as the quilting reader takes them.
  std::map<std::string, std::string> quilting_set = worksheet_set;
  // Only the .txt differs between the two sets, so a change in what moves along comes from the
  // content of that file and not from its name.
  quilting_set["shamrockin.txt"] = "\"shamrock path\r\n0 0\r\n1.5 0\r\n1.5 2.25\r\n";
  // A row that succeeds must list in after the files that stay as well, because the whole folder
  // is compared. A refused row leaves it empty, since there the full old set is expected.
  const struct {
    const char* renamed;
    const char* answer;
    const char* in_the_way;  // a file of the user's, "" when none
    std::map<std::string, std::string> after;  // new name -> the old file it must be
    bool refused;
    bool quilting_txt = false;  // shamrockin.txt is a quilting design
  } cases[] = {
      {"shamrockin.dst", "oak.dst", "",
       {{"oak.dst", "shamrockin.dst"}, {"oak.edr", "shamrockin.edr"}, {"oak.rgb", "shamrockin.rgb"},
        {"oak.txt", "shamrockin.txt"}, {"oak.col", "shamrockin.col"}, {"shamrockin.10o", "shamrockin.10o"},
        {"shamrockin.00o", "shamrockin.00o"}},
       false},
      {"shamrockin.10o", "oak.10o", "",
       {{"oak.10o", "shamrockin.10o"}, {"oak.00o", "shamrockin.00o"}, {"oak.edr", "shamrockin.edr"},
        {"oak.rgb", "shamrockin.rgb"}, {"oak.txt", "shamrockin.txt"}, {"oak.col", "shamrockin.col"},
        {"shamrockin.dst", "shamrockin.dst"}},
       false},
      // Another design's name is no companion's: it stands in nobody's way.
      {"shamrockin.dst", "oak.dst", "oak.10o",
       {{"oak.dst", "shamrockin.dst"}, {"oak.edr", "shamrockin.edr"}, {"oak.rgb", "shamrockin.rgb"},
        {"oak.txt", "shamrockin.txt"}, {"oak.col", "shamrockin.col"}, {"shamrockin.10o", "shamrockin.10o"},
        {"shamrockin.00o", "shamrockin.00o"}},
       false},
      {"shamrockin.10o", "oak.10o", "oak.00o", {}, true},
      {"shamrockin.10o", "oak.10o", "oak.col", {}, true},
      {"shamrockin.dst", "oak.dst", "oak.txt", {}, true},
      {"shamrockin.dst", "ash.dst", "",
       {{"ash.dst", "shamrockin.dst"}, {"ash.edr", "shamrockin.edr"}, {"ash.rgb", "shamrockin.rgb"},
        {"ash.col", "shamrockin.col"}, {"shamrockin.txt", "shamrockin.txt"}, {"shamrockin.10o", "shamrockin.10o"},
        {"shamrockin.00o", "shamrockin.00o"}},
       false, true},
      {"shamrockin.dst", "ash.dst", "ash.txt",
       {{"ash.dst", "shamrockin.dst"}, {"ash.edr", "shamrockin.edr"}, {"ash.rgb", "shamrockin.rgb"},
        {"ash.col", "shamrockin.col"}, {"shamrockin.txt", "shamrockin.txt"}, {"shamrockin.10o", "shamrockin.10o"},
        {"shamrockin.00o", "shamrockin.00o"}},
       false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.renamed) + " -> " + c.answer + " beside " + c.in_the_way +
                 (c.quilting_txt ? " and a quilting .txt" : ""));
    const std::map<std::string, std::string>& set = c.quilting_txt ? quilting_set : worksheet_set;
    // Each case starts from an empty folder; files renamed in the case before would otherwise
    // stand in the way or turn up in the comparison.
    fs::remove_all(Patterns());
    fs::create_directory(Patterns());
    messages_.shown.clear();
    for (const auto& [name, bytes] : set) Make(name, bytes);
    if (*c.in_the_way) Make(c.in_the_way, "the user's");
    Pattern().IsEmbroideryPattern = true;
    // Made after the files, since its constructor reads the folder.
    FakePopupWindow window(Patterns());
    // The line depends on how the names of this case sort, so it is looked up by name.
    const auto line = std::find(window.lines.begin(), window.lines.end(), c.renamed);
    ASSERT_NE(line, window.lines.end());
    RightClick(window, static_cast<int>(line - window.lines.begin()));
    window.dialog_answer = c.answer;
    RenameEntryClick(window, kRenameByDialog);

    std::map<std::string, std::string> expected;
    if (c.refused) {
      // A refusal is all or nothing. With "oak.col" in the way of shamrockin.10o, the seven files
      // of the set keep their names and bytes, and the user's file makes the eighth.
      for (const auto& [name, bytes] : set) expected[name] = bytes;
      if (*c.in_the_way) expected[c.in_the_way] = "the user's";
      EXPECT_EQ(messages_.shown, std::vector<int>{24});
      EXPECT_EQ(Dialog().DialogResultText, c.in_the_way);  // message 24 names the file in the way
      EXPECT_EQ(MainState().CurrentPatternPath, Patterns() + "/" + c.renamed);
    } else {
      // at() throws when a row names an old file that is not in the set, so a slip in the table
      // does not pass as an empty file.
      for (const auto& [name, old] : c.after) expected[name] = set.at(old);
      if (*c.in_the_way) expected[c.in_the_way] = "the user's";
      EXPECT_TRUE(messages_.shown.empty());
      EXPECT_EQ(MainState().CurrentPatternPath, Patterns() + "/" + c.answer);
    }
    // Comparing complete maps catches lost files, leftovers under the old name, swapped contents
    // and an overwritten file of the user's alike.
    std::map<std::string, std::string> found;
    for (const std::string& name : Names()) found[name] = ReadWholeFile(Patterns() + "/" + name);
    EXPECT_EQ(found, expected);
  }
}

// A rename the system refuses for another reason than a name in the way
// says so, with the system's reason, and leaves the design as it was.
TEST_F(FileListPopup, ARenameTheSystemRefusesSaysWhy) {
  Make("Tree.dst", "mine");
  Make("Tree.edr", "colours");
  Pattern().IsEmbroideryPattern = true;
  FakePopupWindow window(Patterns());
  RightClick(window, 0);
  // 300 letters and the extension make 304 bytes; Linux file systems commonly allow 255, hence the
  // ENAMETOOLONG expected below.
  window.dialog_answer = std::string(300, 'o') + ".dst";  // longer than a name may be
  RenameEntryClick(window, kRenameByDialog);
  EXPECT_EQ(messages_.shown, std::vector<int>{message_code::kRenameFailed});
  EXPECT_EQ(MessageGlobals().MessageArgument, Patterns() + "/Tree.dst");
  EXPECT_EQ(MessageGlobals().MessageFigures[0], SystemErrorReason(ENAMETOOLONG));
  // The colour file has kept its name too: the design and its companion do not part when the
  // rename fails.
  EXPECT_EQ(Names(), (std::set<std::string>{"Tree.dst", "Tree.edr"}));
  EXPECT_EQ(MainState().CurrentPatternPath, Patterns() + "/Tree.dst");
  EXPECT_EQ(window.refills, 1);
}

// On a disk that renames by a link, a file another program saves at the
// old name once the new name holds the design stays, and the user is told.
TEST_F(FileListPopup, AFileSavedAtTheOldNameDuringTheRenameStaysAndIsNamed) {
  Make("Tree.dst", "mine");
  FakePopupWindow window(Patterns());
  RightClick(window, 0);
  window.dialog_answer = "Oak.dst";
  // Global settings of the rename code, put back right after the click so that later tests in the
  // same process rename in the usual way.
  RenameTestSeams() = RenameSeams{EINVAL, 0, EINVAL, false};
  KillAtCrashPoint(-1);
  bool saved = false;
  // Called during the rename. It waits until Oak.dst exists, then acts once as the other program,
  // with saved keeping it from acting again.
  WatchCrashPoints([&](std::int64_t) {
    if (saved || !fs::exists(Patterns() + "/Oak.dst")) return;
    saved = true;
    // Written under a third name and then renamed over Tree.dst. While both names are links to one
    // file, writing into Tree.dst directly would change the bytes of Oak.dst as well; the rename
    // swaps only the name.
    std::ofstream(Patterns() + "/Tree.new") << "theirs";
    fs::rename(Patterns() + "/Tree.new", Patterns() + "/Tree.dst");
  });
  RenameEntryClick(window, kRenameByDialog);
  // The watcher refers to the local saved, so it must be removed before the test returns.
  WatchCrashPoints({});
  RenameTestSeams() = {};
  // If the watcher never found its moment, no file was saved in between and the checks below would
  // say nothing about that case.
  ASSERT_TRUE(saved);
  EXPECT_EQ(ReadWholeFile(Patterns() + "/Tree.dst"), "theirs");
  EXPECT_EQ(ReadWholeFile(Patterns() + "/Oak.dst"), "mine");
  EXPECT_EQ(messages_.shown, std::vector<int>{message_code::kRenameLeftSavedFile});
  EXPECT_EQ(MessageGlobals().MessageArgument, Patterns() + "/Tree.dst");
  EXPECT_EQ(MessageGlobals().MessageFigures[0], "Oak.dst");
  EXPECT_EQ(MessageGlobals().MessageNames, std::vector<std::string>{Patterns() + "/Tree.dst"});
  EXPECT_EQ(MainState().CurrentPatternPath, Patterns() + "/Oak.dst");
}

TEST_F(FileListPopup, AnExistingTargetShowsMessage24) {
  Make("Tree.dst", "mine");
  Make("Oak.dst", "theirs");
  FakePopupWindow window(Patterns());
  RightClick(window, 1);
  window.dialog_answer = "Oak.dst";
  RenameEntryClick(window, kRenameByDialog);
  EXPECT_EQ(messages_.shown, std::vector<int>{24});
  EXPECT_EQ(Names(), (std::set<std::string>{"Oak.dst", "Tree.dst"}));
  EXPECT_EQ(MainState().CurrentPatternPath, Patterns() + "/Tree.dst");
  // The folder is listed again only after a rename that took place.
  EXPECT_EQ(window.refills, 1);
}

// A new name that another file of the folder spells in another case is
// refused as the name itself would be, with the same message naming that
// file, whether typed into the dialog or made by a case rename.
TEST_F(FileListPopup, ANameAnotherFileSpellsInAnotherCaseIsTaken) {
  // The dialog row and the upper case row differ from other.xsd in case alone. The lower case row
  // turns OTHER.XSD into exactly other.xsd, the plain clash that the other two must behave like.
  const struct {
    int kind;
    const char* shown;
    const char* answer;  // the dialog's
  } cases[] = {
      {kRenameByDialog, "chart.xsd", "Other.XSD"},
      {kRenameLowerCase, "OTHER.XSD", ""},
      {kRenameUpperCase, "Other.xsd", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    fs::remove_all(Patterns());
    fs::create_directory(Patterns());
    messages_.shown.clear();
    // Two of the rows need a file system that tells case apart, as otherwise this file and
    // other.xsd would be one.
    Make(c.shown, "mine");
    Make("other.xsd", "theirs");
    FakePopupWindow window(Patterns());
    const auto line = std::find(window.lines.begin(), window.lines.end(), c.shown);
    ASSERT_NE(line, window.lines.end());
    RightClick(window, static_cast<int>(line - window.lines.begin()));
    window.dialog_answer = c.answer;
    RenameEntryClick(window, c.kind);
    EXPECT_EQ(messages_.shown, std::vector<int>{24});
    // The message gives the spelling on disk, not the one asked for: typing Other.XSD still names
    // other.xsd.
    EXPECT_EQ(Dialog().DialogResultText, "other.xsd");
    EXPECT_EQ(Names(), (std::set<std::string>{c.shown, "other.xsd"}));
    EXPECT_EQ(MainState().CurrentPatternPath, Patterns() + "/" + c.shown);
  }
}

TEST_F(FileListPopup, PointerGoesBackToTheSelectedLine) {
  for (const char* name : {"a", "b", "c", "d"}) Make(name);
  FakePopupWindow window(Patterns());
  window.top = 1;
  // Set directly and not through SelectFileLine, as no file needs to load for the pointer to move.
  window.selected = 3;
  PointCursorAtSelectedFile(window);
  // x 150 twips, y (3 - 1 + 0.5) x 195 = 487.5 twips, at 15 twips a pixel.
  ASSERT_EQ(window.points.size(), 1u);
  // 150 / 15 is 10, and 487.5 / 15 is 32.5, which has to round up to 33; rounding halves to the
  // even number would give 32.
  EXPECT_EQ(window.points[0], std::make_pair(10, 33));
}

TEST_F(FileListPopup, ReopenLoadsTheFileAgain) {
  Make("a.pat");
  FakePopupWindow window(Patterns());
  RightClick(window, 0);
  // Argument 1 loads the selected line again: one load from the right click, one from here. The 7
  // below stands for no entry and changes nothing.
  InformationEntryClick(window, 1);
  EXPECT_EQ(window.loads, 2);
  InformationEntryClick(window, 7);
  EXPECT_EQ(window.loads, 2);
}

// One row of the table for FileInformation. Kind 6 is an embroidery design like kind 1, but with a
// fabric count of 0.
struct InfoCase {
  const char* name;
  int kind;  // 0 chart, 1 embroidery, 2 quilting, 3 PixelHobby, 4 motif, 5 viewer picture
  int width;
  int height;
  // What must follow the line with the file size. Its leading line break is a blank line in the
  // text, and "" means that the text ends with the size.
  const char* expected_tail;
};

TEST_F(FileListPopup, FileInformation) {
  // 1234 bytes, a number that is easy to find in the text and marks where the tail begins.
  Make("rose.pat", std::string(1234, 'x'));
  const std::string path = Patterns() + "/rose.pat";
  // The size in inches is stitches divided by fabric count: 254 / 127 = 2 in = 50.8 mm and 127 /
  // 127 = 1 in = 25.4 mm. With a count of 0 there is nothing to divide by, and the line is left
  // out.
  const InfoCase cases[] = {
      {"chart", 0, 40, 30, "\n40 x 30\nc2 b1 k1 d0"},
      {"embroidery", 1, 254, 127, "\n2 x 1 in (50.8 x 25.4 mm)\nc2 s3 j1"},
      {"quilting", 2, 200, 100, "\n2 x 1 in (50.8 x 25.4 mm)\nc2 s2 j0"},
      {"boards 100 x 80", 3, 100, 80, "\n100 x 80\nc2 4 - wide"},
      {"boards 80 x 100", 3, 80, 100, "\n80 x 100\nc2 4 - tall"},
      {"boards 30 x 20", 3, 30, 20, "\n30 x 20\nc2 1 - wide"},
      {"knitting motif", 4, 12, 9, "\n12 x 9"},
      {"viewer picture", 5, 12, 9, ""},
      {"design of count 0", 6, 254, 127, "\nc2 s3 j1"},  // no size from a count of 0
  };
  for (const InfoCase& c : cases) {
    ModelBuilder b;
    if (c.kind == 1 || c.kind == 6) {
      b.Embroidery(c.width, c.height).FabricCount(c.kind == 1 ? 127 : 0, c.kind == 1 ? 127 : 0).Stitch(0, 0, 1).Stitch(5, 5, 2, 1).Stitch(9, 9, 1);
      // Set by hand on the model; the j1 in the expected tail is this number, beside s3 for the
      // three stitches.
      b.Model().EmbroideryJumpCount = 1;
    } else if (c.kind == 2) {
      b.Quilt(c.width, c.height).FabricCount(100, 100).QuiltAt(0, 0).QuiltAt(10, 10);
    } else {
      // Kinds 3, 4 and 5 are built as plain charts too and get what sets them apart after Build().
      b.Chart(c.width, c.height).Back(0, 0, 1, 1, 1).Knot(1, 1, 2);
    }
    b.AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0xFF);
    PatternModel pattern = b.Build();
    if (c.kind == 3) pattern.LoadedFormatFamily = 26;
    if (c.kind == 4) pattern.PictureViewMode = 2;
    if (c.kind == 5) pattern.PictureViewMode = 1;
    // A whole version is written without decimals, so the head expects "v5".
    pattern.FileVersionReal = 5;
    FileInfoInputs in;
    in.Path = path;
    in.FormatName = "Fmt";
    const std::string text = FileInfoTextOf(pattern, in);
    // The bytes are the UTF-8 quotation marks « and » around the path, followed by a blank line
    // and the format with its version.
    const std::string head = "\xC2\xAB" + path + "\xC2\xBB\n\nFmt v5\n";
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with the head.
    ASSERT_EQ(text.rfind(head, 0), 0u) << c.name << ": " << text;
    EXPECT_NE(text.find(" 1234\n"), std::string::npos) << c.name;
    // The six characters skipped are the blank, the four digits and the line break. What stands
    // between the head and the size is not compared.
    EXPECT_EQ(text.substr(text.find(" 1234\n") + 6), c.expected_tail) << c.name;
  }
}

TEST_F(FileListPopup, VersionTextsAndArchives) {
  Make("rose.pat");
  PatternModel pattern;
  FileInfoInputs in;
  in.Path = Patterns() + "/rose.pat";
  in.FormatName = "F";
  EXPECT_NE(FileInfoTextOf(pattern, in).find("F v-\n"), std::string::npos);
  pattern.FileVersionReal = 5.5f;
  EXPECT_NE(FileInfoTextOf(pattern, in).find("F v5.5\n"), std::string::npos);
  // The text wins over the real number, which is still 5.5 here, and a text of "0" counts as no
  // version and gives the dash.
  pattern.FileVersionText = "0";
  EXPECT_NE(FileInfoTextOf(pattern, in).find("F v-\n"), std::string::npos);
  pattern.FileVersionText = "2.01b";
  EXPECT_NE(FileInfoTextOf(pattern, in).find("F v2.01b\n"), std::string::npos);
  in.ArchivePath = "/home/u/set.zip";
  // For a file out of an archive the heading shows the archive and the bare file name, not the
  // folder the file was read from.
  EXPECT_EQ(FileInfoTextOf(pattern, in).rfind("\xC2\xAB/home/u/set.zip->rose.pat\xC2\xBB", 0), 0u);
}

TEST_F(FileListPopup, InformationShowsMessage25AndPointsBack) {
  Make("rose.pat");
  FakePopupWindow window(Patterns());
  RightClick(window, 0);
  InformationEntryClick(window, 0);
  EXPECT_EQ(messages_.shown, std::vector<int>{25});
  // Message 25 carries no text of its own in the recorder, so the information is looked for where
  // the entry leaves it, in MainState().
  EXPECT_NE(MainState().FileInfoText.find("rose.pat"), std::string::npos);
  EXPECT_EQ(window.points.size(), 1u);
}

}  // namespace
