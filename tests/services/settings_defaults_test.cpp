/*
 * Checks the values SetSettingsDefaults puts into the shared settings and main state, and the
 * small mappings between grid modes and positions and from output target to index. The fixture
 * installs a fake desktop, fixed folders and smallest window sizes before each test, so that the
 * window's placement follows from known input and not from the machine's screen.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "model/main_state.h"
#include "services/desktop_port.h"
#include "services/settings.h"

namespace {

// The work area is public so that a test can change it before the defaults are worked out; the
// screen size stays fixed.
class FakeDesktop : public DesktopPort {
 public:
  LongRect area{0, 0, 28800, 16200};
  LongRect WorkAreaTwips() override { return area; }
  std::int32_t ScreenWidthTwips() override { return 28800; }
  std::int32_t ScreenHeightTwips() override { return 16200; }
  bool MainWindowMaximized() override { return false; }
  WindowBounds MainWindowBounds() override { return {}; }
};

class SettingsDefaults : public testing::Test {
 protected:
  void SetUp() override {
    SetDesktopPort(&desktop_);
    MainState().SamplesFolder = "/opt/samples";
    MainState().ExportsFolder = "/home/u/exports";
    MainState().MinWindowWidth = 9600;
    // An odd height leaves a half when the window is centred, which brings out the rounding: 16000
    // - 7201 = 8799, and cutting the half off would put the top edge at 4899.
    MainState().MinWindowHeight = 7201;
  }
  // The port points into this fixture, so it has to be taken out before the fixture is destroyed.
  void TearDown() override { SetDesktopPort(nullptr); }
  FakeDesktop desktop_;
};

TEST_F(SettingsDefaults, EverySettingHoldsItsDefault) {
  // Values other than the defaults go in first; a setting that was passed over would keep them.
  Setting().ThumbSiz = 5;
  Setting().Password = "left over";
  SetSettingsDefaults();
  const Settings& s = Setting();
  const Settings zero{};

  EXPECT_EQ(s.ReadPath, "/opt/samples");
  EXPECT_EQ(s.ExportTo, "/home/u/exports");
  EXPECT_EQ(s.BckImage, "_Default.jpg");
  EXPECT_EQ(s.EmbBckTx, "_Default.bmp");
  EXPECT_EQ(s.LogoPCS8, "internal");
  EXPECT_EQ(s.Language, "English");
  EXPECT_EQ(s.Password, "");
  EXPECT_FALSE(s.RememberPassword);

  struct Flag { const char* name; bool value; bool expected; };
  for (const Flag& f : {Flag{"CvQuaPCS", s.CvQuaPCS, true}, Flag{"Versions", s.Versions, true},
                        Flag{"ShwHKeys", s.ShwHKeys, true}, Flag{"PPGlsBar", s.PPGlsBar, true},
                        Flag{"PlaySnds", s.PlaySnds, true}, Flag{"SrcQuick", s.SrcQuick, true},
                        Flag{"AutoChk", s.AutoChk, false}, Flag{"Maximize", s.Maximize, false},
                        Flag{"CvHlfPCS", s.CvHlfPCS, false}, Flag{"FastView", s.FastView, false}})
    EXPECT_EQ(f.value, f.expected) << f.name;

  // The labels of the array elements are the keys of their lines in the settings file, so the
  // table also shows which key fills which element. 2147483647 is 2^31 - 1 and 262143 is 2^18 - 1,
  // so the two masks start with their 31 and 18 low bits set.
  struct Number { const char* name; std::int32_t value; std::int32_t expected; };
  for (const Number& n : {Number{"PrintFlags", s.PrintFlags, 1}, Number{"ScrollFx", s.ScrollFx, 3},
                          Number{"PPVisPag", s.PPVisPag, 1}, Number{"PPGlsMgn", s.PPGlsMgn, 1},
                          Number{"PPGlsSiz", s.PPGlsSiz, 1}, Number{"PrMargin", s.PrMargin, 4},
                          Number{"SewDelay", s.SewDelay, 1}, Number{"SewDelayMs", s.SewDelayMs, 100},
                          Number{"EmbLarge", s.EmbLarge, 1},
                          Number{"ThumbSiz", s.ThumbSiz, 3}, Number{"DesktopI", s.DesktopI, 0},
                          Number{"DesktopC", s.DesktopC, 0}, Number{"ExportAs", s.ExportAs, 0},
                          Number{"SrcMask1", s.SearchTypeBits[0], 2147483647},
                          Number{"SrcMask2", s.SearchTypeBits[1], 262143},
                          Number{"SrcPtSiz", s.SearchSizeCriterion[0], 0},
                          Number{"SrcPtSz1", s.SearchSizeCriterion[1], 1},
                          Number{"SrcPtSz2", s.SearchSizeCriterion[2], 4000},
                          Number{"SrcFiDat", s.SearchDateCriterion[0], 0},
                          Number{"EmbStrdC", s.ConversionPasses[0], 1},
                          Number{"EmbStrdB", s.ConversionPasses[1], 1},
                          Number{"EmbStrdN", s.ConversionPasses[2], 1}})
    EXPECT_EQ(n.value, n.expected) << n.name;

  // The output pairs start empty for both targets.
  EXPECT_EQ(s.RenderMode, zero.RenderMode);
  EXPECT_EQ(s.GridLines, zero.GridLines);
  EXPECT_EQ(s.TransparentBackground, zero.TransparentBackground);
  EXPECT_EQ(s.DashedGridLines, zero.DashedGridLines);

  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // tm_mon counts from 0 and tm_year from 1900: December 2001 is held as 11 and 101.
  EXPECT_EQ(s.SearchDateCriterion[1], today.tm_mon + 1);
  EXPECT_EQ(s.SearchDateCriterion[2], today.tm_year + 1900);
  const std::string here = std::filesystem::current_path().string();
  // The search folders live in the main state, not in Settings, yet the same call sets them.
  EXPECT_EQ(MainState().SearchFolders[0], here);
  EXPECT_EQ(MainState().SearchFolders[1], here);
}

TEST_F(SettingsDefaults, TheWindowIsCentredInTheWorkAreaAtItsSmallestSize) {
  // An area away from 0, 0, so that its left and top edges have to be added in.
  desktop_.area = {1000, 500, 29000, 16000};
  SetSettingsDefaults();
  const Settings& s = Setting();
  EXPECT_EQ(s.WindowWidth, 9600);
  EXPECT_EQ(s.WindowHeight, 7201);
  EXPECT_EQ(s.WindowLeft, 1000 + (29000 - 9600) / 2);
  // 500 + 8799 / 2 = 4899.5, halves to even.
  EXPECT_EQ(s.WindowTop, 4900);
}

TEST(GridModes, PositionsAndModesMapBothWays) {
  const std::int16_t modes[] = {0, 1, 5, 10, -1, -2, -3};
  for (int position = 0; position < 7; ++position) {
    EXPECT_EQ(GridModeAtPosition(position), modes[position]);
    EXPECT_EQ(GridModePosition(modes[position]), position);
  }
  // A position outside 0 to 6 takes the nearest end of the table.
  EXPECT_EQ(GridModeAtPosition(9), -3);
  EXPECT_EQ(GridModeAtPosition(-4), 0);
}

// The entry picks from pairs such as GridLines, the first for the preview and the second for
// printing. Ending on 0 keeps the print target from staying behind in the shared state.
TEST(OutputEntry, PrintingUsesTheSecondEntry) {
  MainState().OutputTarget = 1;
  EXPECT_EQ(OutputEntry(), 1);
  MainState().OutputTarget = 0;
  EXPECT_EQ(OutputEntry(), 0);
}

}  // namespace
