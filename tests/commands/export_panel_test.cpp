// The export panel over plain values: the opening, the format choice shown
// on the panel, the handlers of its lists, boxes, name box and destination,
// and the shape list after the shape dialog.
#include "commands/export_panel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "commands/command_state.h"
#include "commands/export_codes.h"
#include "export_fakes.h"
#include "kit/model_builder.h"
#include "mainwindow/info_pages.h"
#include "mainwindow/window_controls_fixture.h"
#include "model/export_names.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/text_keys.h"
#include <set>

namespace {

namespace fs = std::filesystem;
using EL = ExportList;

// The panel's controls as plain values, with an ordered record of what the
// logic did to them.
class FakePanelView final : public ExportPanelView {
 public:
  // One list control. A selected of -1 means that no row is chosen, which is also the state right
  // after a refill.
  struct List {
    std::vector<std::string> texts;
    int selected = -1;
    bool enabled = true;
  };
  std::array<List, kExportListCount> lists{};
  std::array<bool, kExportBoxCount> checked{};
  // Boxes and headings start disabled while lists and buttons start enabled, so a check that a box
  // is on, or that a list is off, can pass only if the panel logic set it.
  std::array<bool, kExportBoxCount> box_enabled{};
  std::array<bool, kExportHeadingCount> heading_enabled{};
  // Keyed by button index. ButtonEnabled reads through operator[], so asking for an index that was
  // neither listed here nor set gives false and adds an entry for it.
  std::map<int, bool> buttons{{kLogoButton, true}, {kStartButton, true}, {kShapeButton, true}};
  std::string name_text;
  bool name_enabled = true;
  std::string name_tool_tip;
  int name_selections = 0;
  std::string destination;
  std::set<std::string> unlistable;  // folders ShowDestination refuses
  // One entry for each recorded call, in call order. Only list fills, list selections, box ticks
  // and accepted destinations go in, so the order of other calls cannot be checked from it.
  std::vector<std::string> log;
  // Kept apart from log: focus moves, focus cues and the pointing at the drive list, in call
  // order. Tests compare the whole vector, so one stray focus call makes them fail.
  std::vector<std::string> focus;
  bool wide = true;

  List& Of(EL list) { return lists[static_cast<std::size_t>(list)]; }
  // Turns a list into the word used in log entries. The table is indexed by the enumerator's
  // value, so its order must match ExportList; a list added there needs its word at the same place
  // here.
  static const char* Name(EL list) {
    static const char* names[] = {"format", "overwrite", "shape", "cellsize", "passes0", "passes1", "passes2"};
    return names[static_cast<std::size_t>(list)];
  }

  // Drops the selection with the old rows, so logic that selects before it fills leaves -1 behind
  // and the tests see it.
  void SetListEntries(EL list, const std::vector<std::string>& texts) override {
    Of(list).texts = texts;
    Of(list).selected = -1;
    log.push_back(std::string("entries ") + Name(list));
  }
  // Records the selection and whether events were muted at that moment. No click handler is called
  // from here, so the "muted" suffix is how a test learns that a real list's change event would
  // have been ignored.
  void SelectListEntry(EL list, int index) override {
    Of(list).selected = index;
    log.push_back(std::string("select ") + Name(list) + " " + std::to_string(index) +
                  (MainState().EventsMuted ? " muted" : ""));
  }
  void SetListEnabled(EL list, bool enabled) override { Of(list).enabled = enabled; }
  void KeepSelectionVisible(EL) override {}
  void SetHeadingEnabled(int heading, bool enabled) override {
    heading_enabled[static_cast<std::size_t>(heading)] = enabled;
  }
  void SetBoxChecked(int index, bool on) override {
    checked[static_cast<std::size_t>(index)] = on;
    log.push_back("box " + std::to_string(index) + (on ? " on" : " off"));
  }
  void SetBoxEnabled(int index, bool enabled) override { box_enabled[static_cast<std::size_t>(index)] = enabled; }
  void FocusBox(int index) override { focus.push_back("box " + std::to_string(index)); }
  void ShowBoxFocusCue(int index) override { focus.push_back("cue " + std::to_string(index)); }
  void ClearBoxFocusCue() override { focus.push_back("cue cleared"); }
  void SetNameText(const std::string& text) override { name_text = text; }
  std::string NameText() override { return name_text; }
  void SetNameEnabled(bool enabled) override { name_enabled = enabled; }
  void SetNameToolTip(const std::string& text) override { name_tool_tip = text; }
  void SelectAllNameText() override { ++name_selections; }
  void SetButtonEnabled(int index, bool enabled) override { buttons[index] = enabled; }
  bool ButtonEnabled(int index) override { return buttons[index]; }
  // Refuses the folders a test put in unlistable: it returns false, keeps the former destination
  // and logs nothing. Other folders are accepted without looking at the disk.
  bool ShowDestination(const std::string& folder) override {
    if (unlistable.count(folder) != 0) return false;
    destination = folder;
    log.push_back("destination" + std::string(MainState().EventsMuted ? " muted" : ""));
    return true;
  }
  std::string SelectedDriveRoot() override { return "/"; }
  bool PanelWide() override { return wide; }
  void FocusExportButton() override { focus.push_back("export button"); }
  void PointAtDriveList() override { focus.push_back("drive list"); }
};

// The window double that hands the panel logic its fake view. Information pages are recorded as
// "ShowInfoPage mode extra" among the base class's calls, so tests can count a page together with
// the format row it was shown for.
class ExportWindow final : public FakeWindowControls {
 public:
  FakePanelView view;
  ExportPanelView* ExportView() override { return &view; }
  void ShowInfoPage(int mode, int extra) override {
    calls.push_back("ShowInfoPage " + std::to_string(mode) + " " + std::to_string(extra));
  }
};

// Runs the panel logic on process-wide state (settings, panel, run, pattern, main window), which
// is why both SetUp and TearDown put fresh values there. Tests go in through the open command,
// through FillExportPanel or through the handlers directly.
class ExportPanelTest : public WindowControlsTest {
 protected:
  void SetUp() override {
    WindowControlsTest::SetUp();
    ExportPanel() = ExportPanelState{};
    ExportRun() = ExportRunState{};
    SetMessagePort(&messages_);
    MainWindowState& main = MainState();
    main.ProgramFolder = (temp_.Path() / "program").string();
    // Named here but not created on disk, unlike src, out and the shapes folder. The tests on
    // missing destinations depend on that, since they check that the panel makes it.
    main.ExportsFolder = (temp_.Path() / "exports").string();
    main.ShapesFolder = (temp_.Path() / "program" / "Shapes").string();
    main.DataFolder = (temp_.Path() / "data").string();
    main.PatternDisplayed = true;
    main.CurrentPatternPath = (temp_.Path() / "src" / "rose.pat").string();
    fs::create_directories(temp_.Path() / "src");
    fs::create_directories(temp_.Path() / "out");
    fs::create_directories(main.ShapesFolder);
    Settings& s = Setting();
    s.ReadPath = (temp_.Path() / "src").string();
    s.ExportTo = (temp_.Path() / "out").string();
    // Stored counting from 1, while list rows count from 0: 3 is row 2, the 3 mm cell. The passes
    // below work the same way, 1, 2 and 3 being rows 0, 1 and 2; OverWrit is the row itself.
    s.EmbLarge = 3;
    s.ConversionPasses = {1, 2, 3};
    s.OverWrit = 1;
    Pattern() = Chart(100, 50);
    // Wide enough for the panel to open with its right column; the test of the narrow panel sets
    // 4260 instead.
    win_.panels[1].width = 9360;
  }
  void TearDown() override {
    // messages_ is a member of the fixture and goes away with it, so the global port must not keep
    // pointing at it.
    SetMessagePort(nullptr);
    ExportPanel() = ExportPanelState{};
    ExportRun() = ExportRunState{};
    Pattern() = PatternModel{};
    WindowControlsTest::TearDown();
  }

  // Builds a chart of the given size in cells with colours numbered from 1. The stitches all go to
  // cell (1, 1), since these tests look at size and colour count, not at the picture.
  static PatternModel Chart(int width, int height, int colours = 1) {
    ModelBuilder b;
    b.Chart(width, height);
    for (int i = 1; i <= colours; ++i) b.AddColor(i, "DMC", std::to_string(300 + i), Color{i}).Full(1, 1, i);
    return b.Build();
  }

  // Sends the panel's own command, which works as a toggle: a second call closes the panel again.
  void Open() { ::RunCommand(win_, open_); }
  FakePanelView& view() { return win_.view; }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const ExportListItem& item : ExportPanel().FormatItems) codes.push_back(item.ExportCode);
    return codes;
  }
  // The row of a format code in the list as last filled, so it must be asked again after a refill.
  // A code that is not listed gives the number of items, one past the last row.
  int PositionOf(int code) const {
    const auto codes = Codes();
    return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
  }
  // Calls the click handler with the row directly. The fake list's selected value is not touched
  // here, so tests of a choice look at what the handler did.
  void Choose(int code) { ExportFormatClick(win_, view(), PositionOf(code)); }
  // The place of the first matching entry. A missing entry gives log.size(), which compares as
  // later than the entries that are there, so callers must check for it separately.
  std::size_t LogIndex(const std::string& entry) const {
    const auto& log = win_.view.log;
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
  }

  ExportWindow win_;
  RecordingMessagePort messages_;
  std::int16_t open_ = 2;
};

// --- Opening ---

TEST_F(ExportPanelTest, FillsInTheOrderOfItsSteps) {
  Setting().EmbStyle = 5;  // the user shape: setting the list opens no dialog
  Setting().KeepName = true;
  Setting().EmbHidBS = true;
  Open();
  ASSERT_TRUE(win_.panels[1].shown);
  const std::vector<std::string> order = {"entries format", "select format 0", "destination muted", "box 0 on",
                                          "entries overwrite", "select overwrite 1", "entries shape",
                                          "select shape 5 muted", "entries cellsize", "select cellsize 2",
                                          "select passes0 0", "select passes1 1", "select passes2 2", "box 9 on"};
  // Both checks are needed. If "box 9 on" were missing its index would be log.size(), which still
  // passes as later than "select passes2 2"; only the second check catches it. A missing first
  // entry fails the first check.
  for (std::size_t i = 1; i < order.size(); ++i) {
    EXPECT_LT(LogIndex(order[i - 1]), LogIndex(order[i])) << order[i - 1] << " before " << order[i];
    EXPECT_LT(LogIndex(order[i]), view().log.size()) << order[i];
  }
  EXPECT_EQ(win_.Count("Dialog 30"), 0);
  EXPECT_EQ(Setting().EmbStyle, 5);
  EXPECT_FALSE(view().buttons[kShapeButton]);  // the first item (UXS) converts nothing
  EXPECT_EQ(view().name_tool_tip, GetText(text_key::kExportNameToolTip));
  EXPECT_EQ(view().Of(EL::kOverwrite).texts.size(), 4u);
  EXPECT_EQ(view().Of(EL::kShape).texts.size(), 6u);
  // Row 4 reads differently from list to list, 9 passes here and 10 in the first list, so a row
  // number does not tell the number of passes. The setting stores the row, not the passes.
  EXPECT_EQ(view().Of(EL::kPasses1).texts[4], "9 passes");
  EXPECT_EQ(view().Of(EL::kPasses0).texts[4], "10 passes");
  EXPECT_EQ(view().Of(EL::kPasses1).texts[0], "1 pass");
  EXPECT_EQ(win_.focus_cue_panel, 1);
}

// Fills the panel for four kinds of pattern and compares the listed codes as a sequence, so a
// change of table order fails as much as a missing format. The paths name files the test does not
// create; it varies only the pattern and the path.
TEST_F(ExportPanelTest, ListsTheItemsOfEachPatternKindInTableOrder) {
  struct Case {
    const char* name;
    PatternModel pattern;
    const char* path;
    std::vector<int> expected;  // empty: the compatibility test's list
  };
  ModelBuilder quilt;
  quilt.Quilt(100, 100).AddColor(1, "CUS", "1", 0).QuiltAt(0, 0).QuiltAt(50, 50);
  const std::vector<int> all = {1,    2,    257,  258,  260,  513,  514,  515,  516,  769,  1025, 1281, 1282, 1537,
                                1538, 1539, 1540, 1793, 1794, 2049, 2050, 2052, 2053, 2054, 2055, 2305, 2561, 2562};
  // A chart that came from a uxs file is not offered the first two codes, 1 and 2. The case below
  // spells the extension in capitals, so the comparison must ignore case.
  std::vector<int> chart_from_uxs(all.begin() + 2, all.end());
  std::vector<int> design = all;
  // A stitch design loses 515, 516 and 2049 and keeps the rest in the same order.
  std::erase(design, 515);
  std::erase(design, 516);
  std::erase(design, 2049);
  const std::vector<Case> cases = {
      {"chart", Chart(10, 10), "/src/rose.pat", all},
      {"chart read from uxs", Chart(10, 10), "/src/rose.UXS", chart_from_uxs},
      {"dst design", SmallDesign(1), "/src/rose.dst", design},
      {"quilt", quilt.Build(), "/src/rose.hqf", {1, 2, 1281, 1282, 2049, 2050, 2052, 2053, 2054, 2055, 2305, 2561, 2562}},
  };
  for (const Case& c : cases) {
    Pattern() = c.pattern;
    MainState().CurrentPatternPath = c.path;
    FillExportPanel(win_, view());
    EXPECT_EQ(Codes(), c.expected) << c.name;
    ASSERT_EQ(view().Of(EL::kFormat).texts.size(), c.expected.size()) << c.name;
    EXPECT_EQ(view().Of(EL::kFormat).texts.back(), ".pdf - Adobe\xC2\xAE PDF document, A3 pages, v1.3") << c.name;
  }
}

TEST_F(ExportPanelTest, CellSizesGiveTheDesignSizeWithoutTrailingZeros) {
  const std::vector<std::string> texts = CellSizeTexts(100, 50, false);
  ASSERT_EQ(texts.size(), 10u);
  // Worked from the chart's 100 by 50 cells: at 1 mm a cell that is 100 by 50 mm, shown as 10 by 5
  // cm with no ".0".
  EXPECT_EQ(texts[0], "1 mm a cell (25.4 per inch, 10 per cm): 10 \xC3\x97 5 cm");
  // Three millimetres a cell: 25.4 / 3 is 8.47, shown as 8.5, and 10 / 3 is shown as 3.3. The size
  // is 300 by 150 mm, so 30 by 15 cm.
  EXPECT_EQ(texts[2], "3 mm a cell (8.5 per inch, 3.3 per cm): 30 \xC3\x97 15 cm");
  Open();
  EXPECT_EQ(view().Of(EL::kCellSize).texts, texts);
  EXPECT_EQ(view().Of(EL::kCellSize).selected, 2);
}

// A machine design has no cells: the disabled list holds one entry, the
// design's own size (tenths of a millimetre), shown chosen; the chart's
// cell size stays as the user chose it.
TEST_F(ExportPanelTest, TheCellSizeListOfAMachineDesignGivesItsOwnSize) {
  ModelBuilder quilt;
  quilt.Quilt(499, 493).AddColor(1, "CUS", "1", 0).QuiltAt(0, 0).QuiltAt(499, 493);
  PatternModel design = SmallDesign(1);
  // Set on the finished model so that both designs have the same size: 499 tenths of a millimetre
  // is 49.9 mm, or 4.99 cm, and 493 gives 4.93 cm.
  design.PatternWidth = 499;
  design.PatternHeight = 493;
  for (const auto& [path, pattern] : {std::pair{"/src/rose.dst", design}, std::pair{"/src/rose.hqf", quilt.Build()}}) {
    SCOPED_TRACE(path);
    Pattern() = pattern;
    MainState().CurrentPatternPath = path;
    FillExportPanel(win_, view());
    EXPECT_EQ(view().Of(EL::kCellSize).texts, std::vector<std::string>{"4.99 \xC3\x97 4.93 cm"});
    EXPECT_EQ(view().Of(EL::kCellSize).selected, 0);
    EXPECT_FALSE(view().Of(EL::kCellSize).enabled);
    // Row 0 is selected for display only. Had it been stored as a click on the list is, the
    // setting would now be 1 and the user's 3 mm lost.
    EXPECT_EQ(Setting().EmbLarge, 3);
  }
  // A chart after it lists the ten cell sizes again, at the size chosen.
  Pattern() = Chart(100, 50);
  MainState().CurrentPatternPath = "/src/rose.pat";
  FillExportPanel(win_, view());
  EXPECT_EQ(view().Of(EL::kCellSize).texts, CellSizeTexts(100, 50, false));
  EXPECT_EQ(view().Of(EL::kCellSize).selected, 2);
}

TEST_F(ExportPanelTest, AStoredCodeNotListedSelectsTheFirstItem) {
  // The sum is 2051, which falls in the gap between the listed 2050 and 2052. Each round stores
  // its bad code anew because the fill replaces it with 1, the code of the first item.
  for (int stored : {0, 2049 + 2, 12345}) {
    Setting().ExportAs = static_cast<std::int16_t>(stored);
    FillExportPanel(win_, view());
    EXPECT_EQ(view().Of(EL::kFormat).selected, 0) << stored;
    EXPECT_EQ(Setting().ExportAs, 1) << stored;
  }
  Setting().ExportAs = 2053;
  FillExportPanel(win_, view());
  EXPECT_EQ(view().Of(EL::kFormat).selected, PositionOf(2053));
  EXPECT_EQ(Setting().ExportAs, 2053);
}

TEST_F(ExportPanelTest, ANarrowPanelStaysNarrowAndAWideOneWide) {
  win_.panels[1].width = 4260;
  Open();
  EXPECT_EQ(win_.panels[1].width, 4260);
  EXPECT_FALSE(win_.panels[1].wide_controls);
  // The width is changed while the panel is closed, so the next opening has to take it up from
  // there.
  Open();  // closes
  win_.panels[1].width = 9360;
  Open();
  EXPECT_EQ(win_.panels[1].width, 9360);
  EXPECT_TRUE(win_.panels[1].wide_controls);
}

// The emptying ticked for the folder that has gone does not pass to the
// exports folder.
TEST_F(ExportPanelTest, AMissingDestinationGivesWayToTheExportsFolder) {
  Setting().ExportTo = (temp_.Path() / "gone").string();
  Setting().CleanOut = true;
  Open();
  ASSERT_FALSE(messages_.Shown.empty());
  EXPECT_EQ(messages_.Shown.front(), message_code::kExportFolderMissing);
  // The setting is cleared as well as the box, because a tick left in the setting would make a
  // later run empty the exports folder.
  EXPECT_FALSE(Setting().CleanOut);
  EXPECT_FALSE(view().checked[5]);
  EXPECT_EQ(Setting().ExportTo, MainState().ExportsFolder);
  EXPECT_TRUE(fs::is_directory(MainState().ExportsFolder));
  EXPECT_EQ(view().destination, MainState().ExportsFolder);
  EXPECT_EQ(win_.Count("PointerTo 2"), 1);
  // The output path must be worked out again after the fallback; otherwise the run would still aim
  // at the folder that has gone.
  EXPECT_EQ(fs::path(ExportRun().ExportOutputPath).parent_path(), fs::path(MainState().ExportsFolder));
}

// A new user has no exports folder yet: the panel makes it and opens
// without a word.
TEST_F(ExportPanelTest, TheDefaultExportsFolderIsMadeWhenMissing) {
  Setting().ExportTo = MainState().ExportsFolder;
  // Guards the test's meaning: if the folder were already there, the checks below would pass
  // without the panel having made anything.
  ASSERT_FALSE(fs::exists(MainState().ExportsFolder));
  Open();
  EXPECT_TRUE(messages_.Shown.empty());
  EXPECT_TRUE(fs::is_directory(MainState().ExportsFolder));
  EXPECT_EQ(Setting().ExportTo, MainState().ExportsFolder);
  EXPECT_EQ(view().destination, MainState().ExportsFolder);
  EXPECT_EQ(win_.Count("PointerTo 2"), 0);
  EXPECT_EQ(fs::path(ExportRun().ExportOutputPath).parent_path(), fs::path(MainState().ExportsFolder));
}

TEST_F(ExportPanelTest, AnExcludedDestinationIsRefusedOnceThePanelIsIn) {
  fs::create_directories(MainState().ProgramFolder + "/sub");
  // A folder inside the program folder, not the program folder itself, so the refusal has to cover
  // subfolders too.
  Setting().ExportTo = MainState().ProgramFolder + "/sub";
  Open();
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kExportFolderRefused});
  EXPECT_FALSE(view().buttons[kStartButton]);
  EXPECT_EQ(win_.Count("PointerTo 2"), 1);
}

// --- The format choice on the panel ---

TEST_F(ExportPanelTest, ARefusedFormatShowsItsLimitsPage) {
  // One cell over the 999 that format 257 holds, so the refusal comes from the width alone; the
  // height and the single colour are within its limits.
  Pattern() = Chart(1000, 10);
  Open();
  // Forgets the calls made by the opening, so the counts below belong to the choice alone.
  win_.calls.clear();
  Choose(257);
  const int position = PositionOf(257);
  EXPECT_EQ(win_.Count("ShowInfoPage 8 " + std::to_string(position)), 1);
  EXPECT_FALSE(view().buttons[kStartButton]);
  EXPECT_TRUE(Commands().PreviewReplaced);
  EXPECT_EQ(ExportPanel().InfoPageItem, position);
  const std::vector<InfoLine> lines = InfoPageLines(8, 3000);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].Text, "The format holds at most 999 stitches a side and 1 to 200 colours.");
  // A format that takes it puts the preview back.
  Choose(769);
  EXPECT_TRUE(view().buttons[kStartButton]);
  EXPECT_EQ(win_.Count("PutPreviewBack"), 1);
  EXPECT_FALSE(Commands().PreviewReplaced);
}

// The same refusal as in the test before, but with a run going on and FastLoad set it brings page
// 6 in place of page 8. The extra value is still the refused format's row.
TEST_F(ExportPanelTest, ARefusalInAFastBatchShowsTheSkippedPreviewPage) {
  Pattern() = Chart(1000, 10);
  Open();
  ExportRun().ExportRunning = true;
  Setting().FastLoad = true;
  win_.calls.clear();
  Choose(257);
  EXPECT_EQ(win_.Count("ShowInfoPage 6 " + std::to_string(PositionOf(257))), 1);
  ExportRun().ExportRunning = false;
}

// Permission and button are separate: the format is allowed and ExportAllowed says so, yet the
// button stays off until the cancel request is gone.
TEST_F(ExportPanelTest, StartStaysOffWhileACancelIsPending) {
  Open();
  ExportRun().CancelRequested = true;
  Choose(2049);
  EXPECT_TRUE(ExportRun().ExportAllowed);
  EXPECT_FALSE(view().buttons[kStartButton]);
  ExportRun().CancelRequested = false;
}

TEST_F(ExportPanelTest, TheConversionSettingsFollowTheFormatAndThePattern) {
  Setting().EmbStyle = 5;
  Open();
  Choose(2049);  // a chart to stitches
  EXPECT_TRUE(view().Of(EL::kShape).enabled);
  EXPECT_TRUE(view().heading_enabled[5]);
  EXPECT_TRUE(view().box_enabled[9]);
  EXPECT_TRUE(view().buttons[kShapeButton]);
  Choose(257);  // a cross-stitch format
  EXPECT_FALSE(view().Of(EL::kCellSize).enabled);
  EXPECT_FALSE(view().heading_enabled[9]);
  EXPECT_FALSE(view().buttons[kShapeButton]);
  // Box 4 goes the other way from the stitch settings: it applies to this cross-stitch format and
  // is off for 2049.
  EXPECT_TRUE(view().box_enabled[4]);
  Pattern() = SmallDesign(1);
  MainState().CurrentPatternPath = "/src/rose.dst";
  // Changing the pattern alone does not update the panel. The list must be filled again before
  // Choose, which looks up its row in the filled items.
  FillExportPanel(win_, view());
  Choose(2050);  // a design keeps its stitches
  EXPECT_FALSE(view().Of(EL::kShape).enabled);
  EXPECT_FALSE(view().box_enabled[9]);
}

TEST_F(ExportPanelTest, TheNameBoxKeepsAFixedNameOrTheDefaultNaming) {
  Open();
  Choose(2049);
  EXPECT_EQ(view().name_text, "Machine.dst");
  EXPECT_TRUE(view().name_enabled);
  NameBoxGotFocus(view());
  EXPECT_EQ(view().name_selections, 1);
  view().name_text = "Flowers (12).dst";
  NameBoxCommit(win_, view());  // Enter
  // Both the extension and the number in brackets are taken off before the name is stored, so
  // "Flowers (12).dst" becomes "Flowers". The box then shows a name worked out afresh.
  EXPECT_EQ(Setting().FileName, "Flowers");
  EXPECT_EQ(view().name_text, "Flowers.dst");
  std::ofstream(temp_.Path() / "out" / "Flowers.dst") << "x";
  NameBoxCommit(win_, view());  // leaving the box
  // With Flowers.dst now in the destination, the same commit moves on to the first free number,
  // which is 2, since the plain name counts as the first.
  EXPECT_EQ(view().name_text, "Flowers (2).dst");
  view().name_text = "Machine.dst";
  NameBoxCommit(win_, view());
  // Typing the default name is not kept as a fixed name: the setting goes back to empty, which
  // stands for default naming.
  EXPECT_EQ(Setting().FileName, "");
  EXPECT_EQ(view().name_text, "Machine.dst");
  // Keeping the source's name disables the box.
  ExportBoxClick(win_, view(), 0, true);
  EXPECT_FALSE(view().name_enabled);
  EXPECT_EQ(view().name_text, "rose.dst");
}

// A run's start takes what the box shows when the user typed there, as
// leaving the box would, and nothing else.
TEST_F(ExportPanelTest, TheStartTakesANameTypedIntoTheBoxAndOnlyATypedOne) {
  // A fixed name ending in a number, as the settings file may give it: the
  // box shows it as the choice made it, which is no typing.
  Setting().FileName = "rose (3)";
  Open();
  Choose(2049);
  ASSERT_EQ(view().name_text, "rose (3).dst");
  // NameBoxCommit would cut "rose (3)" down to "rose". Because the box still shows what the choice
  // put there, nothing is taken and the number survives.
  EXPECT_TRUE(TakeTypedName(win_, view()));
  EXPECT_EQ(Setting().FileName, "rose (3)");
  EXPECT_EQ(view().name_text, "rose (3).dst");
  // Typed and not yet left: taken, and shown as the choice makes it.
  view().name_text = "mine (7).dst";
  EXPECT_TRUE(TakeTypedName(win_, view()));
  EXPECT_EQ(Setting().FileName, "mine");
  EXPECT_EQ(view().name_text, "mine.dst");
  EXPECT_TRUE(view().buttons[kStartButton]);
  // A name the choice refuses (every numbered name of it taken) leaves
  // Start export off: no run starts.
  for (int n = 1; n <= kMaxExportNameNumber; ++n) {
    // Takes up every name the numbering could give: n = 1 makes "full.dst", n = 2 makes "full
    // (2).dst", and so on up to the highest number allowed.
    std::ofstream(temp_.Path() / "out" / ("full" + (n > 1 ? " (" + std::to_string(n) + ")" : "") + ".dst")) << "x";
  }
  view().name_text = "full.dst";
  EXPECT_FALSE(TakeTypedName(win_, view()));
  EXPECT_FALSE(view().buttons[kStartButton]);
  view().name_text = "mine.dst";
  // A refusal does not last: a name that can be used turns the button on again without another
  // format choice.
  EXPECT_TRUE(TakeTypedName(win_, view()));
  EXPECT_TRUE(view().buttons[kStartButton]);
  // The box of a kept source name takes no typing.
  ExportBoxClick(win_, view(), 0, true);
  ASSERT_FALSE(view().name_enabled);
  view().name_text = "other.dst";
  TakeTypedName(win_, view());
  EXPECT_EQ(Setting().FileName, "mine");
}

// --- Handlers ---

TEST_F(ExportPanelTest, TheUserShapeOpensTheDialogOnlyWhenNotMuted) {
  Open();
  Choose(2049);
  win_.calls.clear();
  ShapeClick(win_, view(), 5);
  EXPECT_EQ(win_.Count("Dialog 30"), 1);
  EXPECT_EQ(win_.Count("PointerTo 30"), 1);
  EXPECT_EQ(Setting().EmbStyle, 5);
  MainState().EventsMuted = true;
  ShapeClick(win_, view(), 5);
  MainState().EventsMuted = false;
  // The count runs on from the first click, so 1 here means that the muted click added no dialog.
  EXPECT_EQ(win_.Count("Dialog 30"), 1);
  ShapeClick(win_, view(), 2);
  EXPECT_FALSE(view().buttons[kShapeButton]);
  // With the list dimmed (a format without conversion) nothing opens.
  Choose(257);
  ShapeClick(win_, view(), 5);
  EXPECT_EQ(win_.Count("Dialog 30"), 1);
  EXPECT_FALSE(view().buttons[kShapeButton]);
}

// A label click stands for a click on its box, but only while the box is enabled. It must then
// change the tick, the setting and the focus together; for a disabled box none of the three may
// change.
TEST_F(ExportPanelTest, ADimmedLabelDoesNothingAnActiveOneTogglesItsBox) {
  Open();
  Choose(2049);
  ASSERT_FALSE(view().box_enabled[4]);
  ExportLabelClick(win_, view(), 4);
  EXPECT_FALSE(view().checked[4]);
  EXPECT_TRUE(view().focus.empty());
  EXPECT_FALSE(Setting().CvQuaPCS);
  ExportLabelClick(win_, view(), 2);
  EXPECT_TRUE(view().checked[2]);
  EXPECT_TRUE(Setting().AllFiles);
  EXPECT_TRUE(view().box_enabled[3]);  // the preview option applies to a batch
  EXPECT_EQ(view().focus, std::vector<std::string>{"box 2"});
  ExportLabelClick(win_, view(), 2);
  EXPECT_FALSE(Setting().AllFiles);
  EXPECT_FALSE(view().box_enabled[3]);
}

TEST_F(ExportPanelTest, TheLogoBoxGivesTheBuiltInLogoWhenTickedAgain) {
  Setting().LogoPCS8 = "/pictures/logo.bmp";
  Open();
  Choose(258);
  EXPECT_TRUE(view().checked[7]);
  EXPECT_TRUE(view().box_enabled[7]);
  EXPECT_TRUE(view().buttons[kLogoButton]);
  ExportLabelClick(win_, view(), 7);
  // The box has no setting of its own. Its tick follows whether LogoPCS8 is empty, so unticking
  // clears the path, and ticking again gives "internal", not the picture chosen before.
  EXPECT_EQ(Setting().LogoPCS8, "");
  EXPECT_FALSE(view().buttons[kLogoButton]);
  ExportLabelClick(win_, view(), 7);
  EXPECT_EQ(Setting().LogoPCS8, "internal");
  EXPECT_TRUE(view().buttons[kLogoButton]);
}

TEST_F(ExportPanelTest, EmptyingFollowsWhatTheRunWillDo) {
  Open();
  // The source folder through a link is the source folder.
  const fs::path link = temp_.Path() / "link";
  fs::create_directory_symlink(temp_.Path() / "src", link);
  DestinationFolderChange(win_, view(), link.string());
  // Box 5 is the emptying of the destination. It goes off when source and destination are one
  // folder, since emptying would delete the patterns about to be exported.
  EXPECT_FALSE(view().box_enabled[5]);
  EXPECT_FALSE(Commands().SourceDiffersFromExport);
  // A second spelling of the source folder, this time through "..", so comparing the two paths as
  // text would not be enough.
  DestinationFolderChange(win_, view(), (temp_.Path() / "src" / ".." / "src").string());
  EXPECT_FALSE(view().box_enabled[5]);
  // A folder whose name differs only in case is another folder.
  fs::create_directories(temp_.Path() / "SRC");
  DestinationFolderChange(win_, view(), (temp_.Path() / "SRC").string());
  EXPECT_TRUE(view().box_enabled[5]);
  EXPECT_EQ(Setting().ExportTo, (temp_.Path() / "SRC").string());
  EXPECT_EQ(fs::path(ExportRun().ExportOutputPath).parent_path(), temp_.Path() / "SRC");
  // Muted, the list's change does nothing.
  MainState().EventsMuted = true;
  DestinationFolderChange(win_, view(), (temp_.Path() / "out").string());
  MainState().EventsMuted = false;
  EXPECT_EQ(Setting().ExportTo, (temp_.Path() / "SRC").string());
}

// A folder of the system's (shared memory under /dev) is refused as the
// program's own are, and the message names both kinds.
TEST_F(ExportPanelTest, ASystemFolderChosenIsRefusedAsOneOfTheSystems) {
  // The check needs a real system folder, so the test is skipped where this one does not exist.
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm on this system";
  Open();
  DestinationFolderChange(win_, view(), "/dev/shm");
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kExportFolderRefused});
  EXPECT_FALSE(view().buttons[kStartButton]);
  EXPECT_EQ(ComposeMessage(message_code::kExportFolderRefused, MessageInputs{}).Text,
            "The program does not write into the system's folders or into its own. Please choose another export "
            "folder.");
}

TEST_F(ExportPanelTest, AnExcludedFolderChosenDisablesStart) {
  Open();
  fs::create_directories(MainState().ProgramFolder);
  DestinationFolderChange(win_, view(), MainState().ProgramFolder);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kExportFolderRefused});
  EXPECT_FALSE(view().buttons[kStartButton]);
  // Choosing an accepted folder lifts the refusal; the format need not be chosen again.
  DestinationFolderChange(win_, view(), (temp_.Path() / "out").string());
  EXPECT_TRUE(view().buttons[kStartButton]);
}

TEST_F(ExportPanelTest, AVolumeThatCannotBeListedBringsTheExportsFolder) {
  Setting().CleanOut = true;
  Open();
  EXPECT_TRUE(view().checked[5]);
  // Makes the fake view refuse this root, as a drive without a readable disc would. The path
  // itself need not exist.
  view().unlistable.insert("/media/cdrom");
  DestinationDriveChange(win_, view(), "/media/cdrom");
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kDriveUnreadable});
  EXPECT_FALSE(Setting().CleanOut);  // ticked for another folder
  EXPECT_FALSE(view().checked[5]);
  EXPECT_EQ(Setting().ExportTo, MainState().ExportsFolder);
  EXPECT_TRUE(fs::is_directory(MainState().ExportsFolder));
  EXPECT_EQ(view().destination, MainState().ExportsFolder);
  EXPECT_EQ(view().focus, std::vector<std::string>{"drive list"});
  // A volume that lists becomes the destination at its root.
  DestinationDriveChange(win_, view(), temp_.Path().string());
  EXPECT_EQ(Setting().ExportTo, temp_.Path().string());
}

TEST_F(ExportPanelTest, FocusCuesAndAClickOnThePanel) {
  Open();
  ExportBoxFocus(view(), 3, true);
  ExportBoxFocus(view(), 3, false);
  // Index 6 is a gap in the box numbers. It must leave no entry, neither a cue nor a clearing,
  // which the full comparison below proves.
  ExportBoxFocus(view(), 6, true);  // no such box
  ExportPanelClick(view());
  EXPECT_EQ(view().focus, (std::vector<std::string>{"cue 3", "cue cleared", "export button"}));
}

TEST_F(ExportPanelTest, ListsStoreTheirSettings) {
  Open();
  OverwriteClick(3);
  CellSizeClick(9);
  // Second passes list, row 4: the setting becomes 5, the row counted from 1, although that row
  // reads "9 passes". The cell size above goes from row 9 to 10 likewise, while the overwrite row
  // is stored unchanged.
  PassesClick(1, 4);
  EXPECT_EQ(Setting().OverWrit, 3);
  EXPECT_EQ(Setting().EmbLarge, 10);
  EXPECT_EQ(Setting().ConversionPasses[1], 5);
}

TEST_F(ExportPanelTest, AfterTheShapeDialogTheShapeListFollowsEmbStyle) {
  Setting().EmbStyle = 5;
  Open();
  Choose(2049);
  // The dialog could not load the user shape: it fell back to shape 0.
  win_.on_dialog = [] { Setting().EmbStyle = 0; };
  std::int16_t index = kShapeButton;
  ::RunCommand(win_, index);
  EXPECT_EQ(view().Of(EL::kShape).selected, 0);
  EXPECT_FALSE(view().buttons[kShapeButton]);
  EXPECT_EQ(win_.Count("Dialog 30"), 1);  // selecting shape 0 opened nothing more
  EXPECT_GT(LogIndex("select shape 0 muted"), 0u);
}

}  // namespace
