// The information pages on a recording surface.
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_display_window.h"
#include "kit/test_files.h"
#include "drawing/recording_surface.h"
#include "mainwindow/archives.h"
#include "mainwindow/info_pages.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;

class InfoPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
    Setting() = Settings{};
    Setting().Language = "English";
    LoadLanguage();
    MainState().PreviewAreaWidth = 5000;
    MainState().PreviewAreaHeight = 4000;
    ResetPattern(Pattern());
  }
  void TearDown() override { MainState() = MainWindowState{}; }

  std::vector<RecordedOp> Texts() const {
    std::vector<RecordedOp> texts;
    for (const RecordedOp& op : window_.surface->Ops()) {
      if (op.Op == SurfaceOp::kText) texts.push_back(op);
    }
    return texts;
  }

  FakeDisplayWindow window_;
};

TEST_F(InfoPagesTest, ThePageShownIsNotDrawnAgain) {
  ShowInfoPage(window_, 0);
  ShowInfoPage(window_, 0);
  EXPECT_EQ(window_.Count("ClearPreview"), 1);
  EXPECT_EQ(MainState().InfoPageMode, 0);
  EXPECT_EQ(MainState().LastInfoPageMode, 0);
  const std::vector<RecordedOp> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, GetText(tk::kPageNoFile));
  EXPECT_EQ(texts[0].State.ForeColor, 0x0000FF);  // red
  EXPECT_FALSE(window_.preview_enabled);
  ASSERT_EQ(window_.placed.size(), 1u);
  EXPECT_FLOAT_EQ(window_.placed[0].Left, 4260);
  EXPECT_FLOAT_EQ(window_.placed[0].Width, 5000);
  EXPECT_FLOAT_EQ(window_.legend_top, 4330);
  EXPECT_EQ(window_.Count("ShowBrowsingControls-1"), 1);
}

TEST_F(InfoPagesTest, ModesOneAndElevenAreAlwaysDrawnAgain) {
  ShowInfoPage(window_, 11);
  ShowInfoPage(window_, 11);
  EXPECT_EQ(window_.Count("ClearPreview"), 2);
}

// Page 10 of one archive, then of another the tool did not list for
// another reason: the page says the second reason.
TEST_F(InfoPagesTest, PageTenIsDrawnAgainForTheNextArchive) {
  MainState().ArchiveUnreadable = true;
  ArchiveTool().MemberListing = {ListingResult::kDamaged, 0, 0, 0};
  ShowInfoPage(window_, 10);
  ArchiveTool().MemberListing = {ListingResult::kPasswordNotGiven, 0, 0, 0};
  ShowInfoPage(window_, 10);
  const std::vector<RecordedOp> texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().Text, "and no default password is set.");
  ArchiveTool() = ArchiveToolState{};
}

// Page 5 of one file, then of another that could not be shown for
// another reason: the page says the second reason; the same reason again
// draws nothing.
TEST_F(InfoPagesTest, PageFiveIsDrawnAgainOnlyForAnotherReason) {
  MainState().ReadTooLarge = true;
  ShowInfoPage(window_, 5);
  MainState().ReadTooLarge = false;
  MainState().ReadNotFinished = true;
  ShowInfoPage(window_, 5);
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().back().Text, GetText(tk::kPageDamagedFile));
  EXPECT_EQ(window_.Count("ClearPreview"), 2);
  ShowInfoPage(window_, 5);
  EXPECT_EQ(window_.Count("ClearPreview"), 2);
}

// Long member names keep a line each: the list is counted to fit the
// preview a name a line, and stays within it.
TEST_F(InfoPagesTest, ALongMemberNameKeepsItsOneLine) {
  MainState().ArchiveMemberCount = 40;
  for (int i = 1; i <= 40; ++i)
    MainState().ArchiveMembers.push_back("folder/sub folder/" + std::string(60, 'n') + std::to_string(i) + ".pat");
  ShowInfoPage(window_, 11);
  const std::vector<RecordedOp> texts = Texts();
  ASSERT_EQ(texts.size(), 18u);
  for (const RecordedOp& text : texts) {
    EXPECT_GE(text.Y1, 0) << text.Text;
    EXPECT_LE(text.Y1 + 195, 4000) << text.Text;
  }
}

TEST_F(InfoPagesTest, FortyMembersInAFourThousandTwipPreview) {
  MainState().ArchiveMemberCount = 40;
  for (int i = 1; i <= 40; ++i) MainState().ArchiveMembers.push_back("member" + std::to_string(i) + ".pat");
  const std::vector<InfoLine> lines = InfoPageLines(11, 4000);
  ASSERT_EQ(lines.size(), 19u);  // heading, empty, 16 names, the last line
  EXPECT_EQ(lines[2].Text, "member1.pat");
  EXPECT_EQ(lines[17].Text, "member16.pat");
  EXPECT_EQ(lines[18].Text, GetText(tk::kPageMoreMembers));
  // The heading names the button that opens the archive, without its hot key.
  EXPECT_EQ(lines[0].Text, "Pattern files in this archive (\"Open archive\" opens it):");

  ShowInfoPage(window_, 11);
  const std::vector<RecordedOp> texts = Texts();
  ASSERT_EQ(texts.size(), 18u);  // the empty line prints nothing
  EXPECT_FLOAT_EQ(texts[0].Y1, (4000 - 19 * 195) / 2.0f);
  EXPECT_FLOAT_EQ(texts[1].Y1, (4000 - 19 * 195) / 2.0f + 2 * 195);

  MainState().ArchiveMemberCount = 3;
  EXPECT_EQ(InfoPageLines(16, 4000).size(), 5u);  // all three, nothing cut
}

// A line wider than the preview (a reason naming a long path) is broken
// into lines that fit: before a blank, else after a '/', else where it
// must, never inside a character; the block is centred over them all.
TEST_F(InfoPagesTest, ALineWiderThanThePreviewIsBrokenWhereItMay) {
  // 57 characters of 82.5 twips fit between the margins of 5000 twips.
  const struct {
    std::string text;
    std::vector<std::string> printed;
  } cases[] = {
      {"short", {"short"}},
      {"the archive tool \xC2\xAB/usr/bin/7z\xC2\xBB could not be started: exec format error.",
       {"the archive tool \xC2\xAB/usr/bin/7z\xC2\xBB could not be started: exec", "format error."}},
      {"\xC2\xAB/opt/stitching/tools/of/the/workshop/archive-tool/bin/7z\xC2\xBB",
       {"\xC2\xAB/opt/stitching/tools/of/the/workshop/archive-tool/bin/", "7z\xC2\xBB"}},
      {std::string(80, 'x'), {std::string(57, 'x'), std::string(23, 'x')}},
      {[] {
         std::string e;
         for (int i = 0; i < 60; ++i) e += "\xC3\xA9";
         return e;
       }(),
       {[] {
          std::string e;
          for (int i = 0; i < 57; ++i) e += "\xC3\xA9";
          return e;
        }(),
        "\xC3\xA9\xC3\xA9\xC3\xA9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingSurface surface(5000, 4000);
    PrintInfoLines(surface, {{c.text, kInfoLinePlain}});
    std::vector<std::string> printed;
    std::vector<float> tops;
    for (const RecordedOp& op : surface.Ops()) {
      if (op.Op != SurfaceOp::kText) continue;
      printed.push_back(op.Text);
      tops.push_back(op.Y1);
      EXPECT_GE(op.X1, 0);
      EXPECT_LE(op.X2, 5000);
    }
    EXPECT_EQ(printed, c.printed);
    const float top = (4000 - static_cast<float>(c.printed.size()) * 195) / 2;
    for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_FLOAT_EQ(tops[i], top + 195 * static_cast<float>(i));
  }
}

TEST_F(InfoPagesTest, PageFiveWithAndWithoutAnExtractedArchive) {
  EXPECT_EQ(InfoPageLines(5, 4000).size(), 3u);
  MainState().PreviousFolder = "/home/ann/patterns";
  const std::vector<InfoLine> lines = InfoPageLines(5, 4000);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].Text, GetText(tk::kPageNotRecognised));
  EXPECT_EQ(lines[3].Text, GetText(tk::kPageInsideArchive));
  // No page asks for mail to an address nobody reads.
  for (int mode : {1, 5})
    for (const InfoLine& line : InfoPageLines(mode, 4000)) EXPECT_EQ(line.Text.find('@'), std::string::npos) << mode;
}

TEST_F(InfoPagesTest, AFamilyOfThreeVersionsIsCentredAsSevenLines) {
  std::int16_t family = 0;
  for (std::int16_t f = 1; f <= 26 && family == 0; ++f) {
    if (CatalogRowCount(f) == 3) family = f;
  }
  ASSERT_NE(family, 0) << "no family of three catalogued versions";
  Pattern().LoadedFormatFamily = family;
  const std::vector<InfoLine> lines = InfoPageLines(1, 4000);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4].Text, CatalogDescription(*FindCatalogRow(static_cast<std::int16_t>(family * 100 + 1))));

  ShowInfoPage(window_, 1);
  const std::vector<RecordedOp> texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_FLOAT_EQ(texts[0].Y1, (4000 - 7 * 195) / 2.0f);
  // Each line centred.
  for (const RecordedOp& op : texts) {
    EXPECT_FLOAT_EQ(op.X1, (5000 - window_.surface->TextWidth(op.Text)) / 2) << op.Text;
  }
}

TEST_F(InfoPagesTest, PagesOfTheOtherModes) {
  EXPECT_EQ(InfoPageLines(2, 4000).size(), 4u);
  EXPECT_EQ(InfoPageLines(2, 4000).back().Text, Setting().ProductWebAddress);
  EXPECT_EQ(InfoPageLines(6, 4000), (std::vector<InfoLine>{{GetText(tk::kPagePreviewSkipped), kInfoLineRed}}));
  EXPECT_EQ(InfoPageLines(9, 4000).size(), 1u);
  EXPECT_EQ(InfoPageLines(10, 4000).size(), 4u);
  EXPECT_EQ(InfoPageLines(12, 4000).size(), 3u);
  EXPECT_EQ(InfoPageLines(3, 4000).size(), static_cast<std::size_t>(CatalogRowCount(13) + 5));
  EXPECT_EQ(InfoPageLines(15, 4000).size(), static_cast<std::size_t>(CatalogRowCount(19) + 5));
  EXPECT_TRUE(InfoPageLines(7, 4000).empty());
}

TEST_F(InfoPagesTest, AModeWithoutAPageStillClearsAndDisablesThePreview) {
  ShowInfoPage(window_, 7);
  EXPECT_EQ(window_.Count("ClearPreview"), 1);
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(window_.preview_enabled);
  MainState().InfoPageMode = -1;
  ShowInfoPage(window_, -5);
  EXPECT_EQ(MainState().LastInfoPageMode, 7);
}

}  // namespace
