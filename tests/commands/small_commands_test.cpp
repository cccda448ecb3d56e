// The small commands through the dispatcher on the fake window: Information
// and the update panel, Sew, the turns, the notes panel, the dialogs and
// the view commands.
#include "commands/small_commands.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>

#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "drawing/chart_drawing.h"
#include "drawing/colour_key.h"
#include "drawing/sewing_state.h"
#include "formats/loader_ports.h"
#include "kit/model_builder.h"
#include "mainwindow/window_controls_fixture.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/dialog_state.h"
#include "services/favorite_folders.h"
#include "services/http_port.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/update_fakes.h"

namespace {

namespace fs = std::filesystem;

// No update list anywhere.
class NoServer final : public HttpPort {
 public:
  // Counts the requests, so a test can tell a check that asked and stayed quiet from one that
  // never ran.
  int asked = 0;
  // Reports status 404 to the receiver first and then returns a failure. No body is handed over,
  // so the caller never has list text to read.
  HttpOutcome Get(const std::string&, HttpReceiver& receiver, std::chrono::milliseconds) override {
    ++asked;
    receiver.Begin(404, 0);
    return {HttpFailure::kStopped, 404, "Not Found"};
  }
};

// Records each redraw; `during` runs inside it, as the sewing drawing would
// let a click through.
class DrawingLoader final : public LoaderWindowPort {
 public:
  int shown = 0;
  // Empty unless a test sets it. It runs synchronously while the command that asked for the redraw
  // is still on the stack, so it sees the state in the middle of a run and may call Click again
  // from inside.
  std::function<void()> during;
  // Counts before calling `during`, so a redraw started from inside it would show up as a second
  // one.
  void ShowLoadedPattern() override {
    ++shown;
    if (during) during();
  }
  void BuildPatternInfo() override {}
  void ShowInfoPage(int, int) override {}
  void EnablePreview(bool) override {}
  void ShowMemberList(const std::vector<MemberRow>&) override {}
  void SetMemberLabel(const std::string&) override {}
  void ClearPreviewLabel() override {}
  void SetPreviousFolderCaption(const std::string&) override {}
};

// Puts recording fakes in place of the ports and resets the shared state that the commands read.
// That state is reached through global accessors and outlives a test, so what one test leaves
// behind would reach the next.
class SmallCommandsTest : public WindowControlsTest {
 protected:
  void SetUp() override {
    WindowControlsTest::SetUp();
    Setting().ScrollFx = 0;
    // The ports are given the addresses of fixture members. TearDown has to take them away again
    // before those members are destroyed.
    SetMessagePort(&messages_);
    SetUpdatePort(&panel_);
    SetHttpPort(&http_);
    SetLoaderWindowPort(&loader_);
    UpdateCheck() = UpdateCheckState{};
    Dialog() = DialogState{};
    ResetPattern();
    ColorKey() = ColorKeyState{};
    ExportRun().PalettePageFirst = 0;
    // The update check downloads into the instance's work folder.
    std::filesystem::create_directories(temp_.Path() / "instance");
    MainState().InstanceTempFolder = (temp_.Path() / "instance").string();
  }
  // Undoes SetUp, with the base fixture last because its own TearDown may only run once this class
  // is done with the window.
  void TearDown() override {
    MainState().InstanceTempFolder.clear();
    SetMessagePort(nullptr);
    SetUpdatePort(nullptr);
    SetHttpPort(nullptr);
    SetLoaderWindowPort(nullptr);
    ResetPattern();
    FavoriteFolders() = FavoriteFolderState{};
    UpdateCheck() = UpdateCheckState{};
    // A test that fails in the middle of a simulated drawing can leave these two flags set. The
    // gate would then refuse the next test's clicks, so they are lowered here whatever happened.
    Sewing().SewingRunning = false;
    ChartDrawing().PreviewDrawing = false;
    WindowControlsTest::TearDown();
  }

  AnsweringMessages messages_;
  RecordingPanel panel_;
  NoServer http_;
  DrawingLoader loader_;
};

TEST_F(SmallCommandsTest, HelpOpensTheLanguagesPageOnlyWhenThereIsOne) {
  messages_.about_answer = kAnswerHelp;
  MainState().HelpFolder = temp_.Path().string();
  const std::string page = temp_.File("Tolvarenne-en.html");
  // The stream is a temporary, closed at the end of this statement, so the page is complete on
  // disk before the click.
  std::ofstream(page) << "<html></html>";
  Click(1);
  EXPECT_EQ(window_.Count("OpenHelpFile " + page), 1);
  EXPECT_EQ(window_.calls.back(), "PointerTo 1");
  EXPECT_EQ(messages_.Codes(), std::vector<int>{kMessageAbout});

  fs::remove(page);
  // Emptied so that the second click's calls can be compared as a whole list; any extra call would
  // then fail the test.
  window_.calls.clear();
  Click(1);
  EXPECT_EQ(window_.calls, std::vector<std::string>{"PointerTo 1"});  // nothing opened
}

TEST_F(SmallCommandsTest, SilentCheckWithoutAListShowsNothing) {
  UpdateCheck().SilentUpdateCheck = true;
  Click(1);
  // Shows that the silence checked below comes from a check that really asked the server.
  EXPECT_EQ(http_.asked, 1);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(sounds_.played.empty());
  EXPECT_TRUE(window_.calls.empty());  // not even the pointer moves

  UpdateCheck().SilentUpdateCheck = false;
  Click(1);  // by hand: the about box, then that no list could be read to check
  EXPECT_EQ(messages_.Codes(), (std::vector<int>{kMessageAbout, kMessageUpdateNotChecked}));
}

TEST_F(SmallCommandsTest, TheUpdatePanelHidesTheCommandButtonsWhileOpen) {
  UseProgressTexts();
  UpdateCheck().UpdateVersionText = "1.19.00";
  Click(99);
  ASSERT_TRUE(window_.panels[7].shown);
  EXPECT_EQ(panel_.progress_lines, std::vector<std::string>{"download 1.19.00|0|0"});
  // at() throws for a button without an entry, where an index into a map would quietly add one and
  // read as hidden.
  for (std::int16_t button : kButtonsHiddenByUpdate) EXPECT_FALSE(window_.button_visible.at(button)) << button;
  EXPECT_EQ(window_.button_visible.size(), 10u);
  EXPECT_TRUE(sounds_.played.empty());
  Click(99);
  EXPECT_FALSE(window_.panels[7].shown);
  for (std::int16_t button : kButtonsHiddenByUpdate) EXPECT_TRUE(window_.button_visible.at(button)) << button;
  // Still the one line from opening: closing the panel writes no further progress.
  EXPECT_EQ(panel_.progress_lines.size(), 1u);
}

TEST_F(SmallCommandsTest, SewRunsToTheEndAndRestoresCaptionAndHints) {
  // Copied out of the callback because the flag is down again once Click returns. It also proves
  // that the callback ran at all, since it would otherwise stay false.
  bool running_while_drawn = false;
  loader_.during = [&] {
    running_while_drawn = Sewing().SewingRunning;
    EXPECT_EQ(window_.captions[20], "S&top");
    EXPECT_EQ(window_.preview_tool_tip, "");
    EXPECT_FALSE(window_.custom_pointer);
  };
  Click(20);
  EXPECT_EQ(loader_.shown, 1);
  EXPECT_TRUE(running_while_drawn);
  EXPECT_FALSE(Sewing().SewingRunning);
  EXPECT_EQ(window_.captions[20], "&Sew");
  EXPECT_EQ(window_.preview_tool_tip, " Click for the full-screen view ");
  EXPECT_TRUE(window_.custom_pointer);
}

TEST_F(SmallCommandsTest, ASecondClickStopsTheRunningSimulation) {
  int restored_inside = 0;
  loader_.during = [&] {
    // The fake loader draws nothing, so the test raises the drawing flag itself before it clicks
    // from inside the redraw.
    ChartDrawing().PreviewDrawing = true;  // the gate lets only Sew through
    // This click runs nested in the outer one. It clears SewingRunning and restores the caption
    // and pointer before the outer click has returned.
    Click(20);
    EXPECT_FALSE(Sewing().SewingRunning);  // the drawing now finishes at once
    if (window_.captions[20] == "&Sew" && window_.custom_pointer) ++restored_inside;
    Click(9);  // any other command is refused meanwhile
    // Lowered before returning, so the outer click carries on as it would after a finished
    // drawing.
    ChartDrawing().PreviewDrawing = false;
  };
  Click(20);
  EXPECT_EQ(loader_.shown, 1);  // the stop click does not draw again
  EXPECT_EQ(restored_inside, 1);
  // Click 9 left panel 5 closed, which is how its refusal shows.
  EXPECT_FALSE(window_.panels[5].shown);
  EXPECT_FALSE(Sewing().SewingRunning);
  EXPECT_EQ(window_.captions[20], "&Sew");
  EXPECT_EQ(sounds_.played.size(), 2u);
}

TEST_F(SmallCommandsTest, TurnsRedrawWithThePointerBackOnTheButton) {
  Pattern() = ModelBuilder().Embroidery(100, 200).AddColor(1, "MAD", "1000", Color{1}).Stitch(0, 0, 1).Build();
  Click(21);
  EXPECT_EQ(Pattern().PatternWidth, 200);
  EXPECT_EQ(Pattern().PatternHeight, 100);
  EXPECT_EQ(Pattern().EmbroideryStitches[1].X, 0);
  EXPECT_EQ(Pattern().EmbroideryStitches[1].Y, 200);
  EXPECT_EQ(loader_.shown, 1);
  EXPECT_EQ(window_.calls.back(), "PointerTo 21");

  // A point the point type cannot hold after the turn: nothing changes.
  Pattern() = ModelBuilder().Embroidery(20000, 10).AddColor(1, "MAD", "1000", Color{1}).Stitch(0, 0, 1).Build();
  // The lowest 32-bit value is -2147483648. Its negative, 2147483648, is one more than the type's
  // maximum, so a turn that flips the sign of X has no valid result.
  Pattern().EmbroideryStitches[1].X = std::numeric_limits<std::int32_t>::min();
  const PatternModel before = Pattern();
  Click(21);
  EXPECT_EQ(Pattern().EmbroideryStitches[1].Y, before.EmbroideryStitches[1].Y);
  EXPECT_EQ(Pattern().PatternWidth, 20000);
  // Still 1 from the first turn: a refused turn does not redraw, though the pointer goes back to
  // the button both times.
  EXPECT_EQ(loader_.shown, 1);
  EXPECT_EQ(window_.calls.back(), "PointerTo 21");
  EXPECT_EQ(window_.Count("PointerTo 21"), 2);
}

TEST_F(SmallCommandsTest, TheNotesPanelShowsTheInformationAtTheWidthItHad) {
  Pattern().PatternInfoText = "Designed in spring.\nTwelve colours.";
  // The two widths lie on either side of a limit: a panel 4260 wide keeps that width, and one 4261
  // wide must not end up at 4260.
  for (const float width : {4260.0F, 4261.0F}) {
    window_.panels[3].width = width;
    Click(8);
    ASSERT_TRUE(window_.panels[3].shown);
    EXPECT_EQ(window_.notes_text, Pattern().PatternInfoText);
    EXPECT_EQ(window_.focus_cue_panel, 3);
    EXPECT_EQ(window_.panels[3].width == 4260, width == 4260) << width;
    // Emptied by hand so that a closing click that filled in the notes again would be noticed.
    window_.notes_text.clear();
    Click(8);  // closing does nothing else
    EXPECT_EQ(window_.notes_text, "");
  }
}

TEST_F(SmallCommandsTest, SymbolFontChangeAllAndChange) {
  ModelBuilder builder;
  builder.Chart(4, 4);
  for (int i = 1; i <= 12; ++i) builder.AddColor(i, "DMC", std::to_string(300 + i), Color{i}).Symbol(i, 65, "Arial");
  Pattern() = builder.Build();
  // The colours sit in entries 1 to 12. Entry 0 gets a font of its own, to show that changing all
  // of them leaves it alone.
  Pattern().Palette[0].SymbolFont = "Fabric";
  BuildLegendList(Pattern());
  window_.combo_fonts = {"Arial"};
  // The fake dialog's answer picks the action: 2 changes all entries, 1 changes the selected row,
  // 0 cancels.
  window_.dialog_answer = 2;
  window_.dialog_text = "Cross";
  Click(18);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(Pattern().Palette[static_cast<std::size_t>(i)].SymbolFont, "Cross");
  EXPECT_EQ(Pattern().Palette[0].SymbolFont, "Fabric");
  EXPECT_EQ(window_.combo_fonts, (std::vector<std::string>{"Arial", "Cross"}));  // added last
  EXPECT_EQ(window_.selected_font, "Cross");
  EXPECT_TRUE(Commands().PaletteChangesPending);
  EXPECT_EQ(window_.Count("DrawPalettePage info"), 1);
  EXPECT_EQ(window_.calls.back(), "PointerTo 18");

  // Change: the selected row of the page.
  ExportRun().PalettePageFirst = 2;
  // The row is counted from the page's first entry: 2 + 3 = 5, so entry 5 alone turns to Arial
  // below.
  Commands().PaletteSelectedRow = 3;
  window_.dialog_answer = 1;
  window_.dialog_text = "Arial";
  Click(18);
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(Pattern().Palette[static_cast<std::size_t>(i)].SymbolFont, i == 5 ? "Arial" : "Cross") << i;
  // Arial was already in the list, so choosing it adds no second row.
  EXPECT_EQ(window_.combo_fonts.size(), 2u);

  // Change with an empty colour key changes no entry; Cancel changes nothing.
  ColorKey() = ColorKeyState{};
  window_.dialog_text = "Other";
  Click(18);
  EXPECT_EQ(Pattern().Palette[5].SymbolFont, "Arial");
  window_.dialog_answer = 0;
  Click(18);
  EXPECT_EQ(window_.Count("DrawPalettePage info"), 3);
}

TEST_F(SmallCommandsTest, FavoriteFolders) {
  const fs::path same = temp_.Path() / "same";
  const fs::path full = temp_.Path() / "full";
  const fs::path empty = temp_.Path() / "empty";
  // Creating "sub" also creates its parent "empty". The folder "same" stays without any content.
  for (const fs::path& p : {same, full, empty / "sub"}) fs::create_directories(p);
  std::ofstream(full / "a.dst") << "x";
  std::ofstream(empty / ".hidden") << "x";
  // Answers 3, 4 and 5 below stand for slots 1, 2 and 3, so the slot is the answer less 2.
  FavoriteFolders().Slot(1).Path = same.string();
  FavoriteFolders().Slot(2).Path = full.string();
  FavoriteFolders().Slot(3).Path = empty.string();
  Setting().ReadPath = same.string();

  window_.dialog_answer = 3;  // slot 1, the folder shown: nothing, even when emptied
  Click(19);
  EXPECT_EQ(Dialog().DialogResult, 1);
  // The full list is compared, so a ShowFolder call for the folder already shown would fail here.
  EXPECT_EQ(window_.calls, (std::vector<std::string>{"Dialog 19", "PointerTo 19"}));

  window_.dialog_answer = 4;
  Click(19);
  EXPECT_EQ(window_.calls.back(), "ShowFolder " + full.string());

  window_.dialog_answer = 5;  // only a sub-folder and a dot file: cleared
  Click(19);
  EXPECT_EQ(FavoriteFolders().Slot(3).Path, "");
  EXPECT_EQ(messages_.Codes(), std::vector<int>{message_code::kFavoriteRemoved});
  EXPECT_EQ(window_.calls.back(), "PointerTo 19");
  EXPECT_EQ(window_.Count("ShowFolder " + empty.string()), 0);

  window_.dialog_answer = 0;  // Quit
  window_.calls.clear();
  Click(19);
  EXPECT_EQ(window_.calls, (std::vector<std::string>{"Dialog 19", "PointerTo 19"}));
}

// One button does both steps. The first click goes back to PreviousFolder and empties it; the
// second finds it empty and browses the extracted archive again.
TEST_F(SmallCommandsTest, PreviousFolderReturnsFromAnArchiveThenBrowsesOneAgain) {
  Setting().ReadPath = "/work/archive";
  MainState().PreviousFolder = "/patterns";
  MainState().BrowsedArchivePath = "/patterns/set.zip";
  Click(11);
  EXPECT_EQ(Setting().ReadPath, "/patterns");
  EXPECT_EQ(MainState().PreviousFolder, "");
  EXPECT_EQ(window_.calls.back(), "LeaveArchive /patterns /patterns/set.zip");
  Click(11);
  EXPECT_EQ(window_.calls.back(), "BrowseExtractedArchive");
}

TEST_F(SmallCommandsTest, OnlyARealPdfOfTheWorkFolderOpens) {
  const fs::path work = temp_.Path() / "work";
  fs::create_directories(work);
  MainState().InstanceTempFolder = work.string();
  const std::string pdf = (work / "notes.pdf").string();
  std::ofstream(pdf) << "%PDF-1.4\n";
  // Has the content of a PDF but not the extension, so the content alone must not be enough to
  // open it.
  std::ofstream(work / "notes.txt") << "%PDF-1.4\n";
  std::ofstream(temp_.Path() / "outside.pdf") << "%PDF-1.4\n";
  // The link's target would itself be accepted, so a refusal of this path is due to the link.
  fs::create_symlink(pdf, work / "link.pdf");

  Click(25);  // no document
  EXPECT_EQ(messages_.Codes(), std::vector<int>{message_code::kNoViewerPdf});
  // Each path breaks one condition: no such file, wrong extension, a symbolic link, outside the
  // work folder. The last still begins with the work folder's text, so comparing prefixes without
  // resolving ".." would let it through.
  for (const std::string name : {"gone.pdf", "notes.txt", "link.pdf", "../outside.pdf"}) {
    Pattern().EmbeddedPdfPath = (work / name).string();
    Click(25);
  }
  Pattern().EmbeddedPdfPath = pdf;
  Click(25);
  // Counts every OpenDocument call whatever its path; the check for the right path follows
  // separately.
  int opened = 0;
  for (const std::string& c : window_.calls) opened += c.rfind("OpenDocument", 0) == 0 ? 1 : 0;
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(window_.Count("OpenDocument " + pdf), 1);
  // One click without a document, four refused and one opened make 6: the pointer returns in every
  // case.
  EXPECT_EQ(window_.Count("PointerTo 25"), 6);
  // The message from the first click is still the only one, so the four refused paths were turned
  // down without a message.
  EXPECT_EQ(messages_.shown.size(), 1u);
}

TEST_F(SmallCommandsTest, DialogAndViewCommands) {
  Click(3);
  EXPECT_EQ(window_.calls, (std::vector<std::string>{"Dialog 3", "PointerTo 3"}));
  window_.calls.clear();
  Click(30);  // the cross-shape dialog
  EXPECT_EQ(window_.calls, (std::vector<std::string>{"Dialog 30", "PointerTo 30"}));
  window_.calls.clear();
  // Each click flips the setting and lays the window out again, hence two layouts for the two
  // clicks. The first expectation relies on the setting starting out false.
  Click(33);
  EXPECT_TRUE(Setting().ExpFoldr);
  Click(33);
  EXPECT_FALSE(Setting().ExpFoldr);
  EXPECT_EQ(window_.Count("LayOutAgain"), 2);
}

}  // namespace
