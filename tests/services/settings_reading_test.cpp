/*
 * Checks how LoadSettings turns the lines of a settings file into settings. Load hands it the
 * given lines over fresh defaults, so a setting whose line was skipped shows its default and one
 * that was limited shows the limit. Each value is converted by the rule of its key; values that
 * depend on one another, such as the two ends of a range or the window's edges and size, are
 * brought into agreement.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "base/replacement/replacing_file_writer.h"
#include "services/settings_file.h"
#include "settings_test_support.h"

namespace {

TEST_F(SettingsFileTest, WithoutAFileEverySettingKeepsItsDefault) {
  SetSettingsDefaults();
  const Settings defaults = Setting();
  LoadSettings();
  EXPECT_TRUE(Setting() == defaults);
  EXPECT_FALSE(Setting().RememberPassword);

  // A folder in the file's place cannot be read either: nothing changes.
  ASSERT_TRUE(std::filesystem::create_directory(SettingsPath()));
  // A file that can be read but has no Password line turns this off, so its staying on shows that
  // the load left the settings alone.
  Setting().RememberPassword = true;
  LoadSettings();
  EXPECT_TRUE(Setting().RememberPassword);
}

struct LineCase {
  const char* line;
  // A function, because the value has to be fetched after the load, while the table is built
  // before it. The wide result lets flags, 16-bit and 32-bit numbers share one table.
  std::function<std::int64_t()> setting;
  std::int64_t expected;
};

std::int64_t ThumbSiz() { return Setting().ThumbSiz; }

TEST_F(SettingsFileTest, EachLineIsConvertedAndLimitedByItsKey) {
  const Settings& s = Setting();
  // ThumbSiz runs from 1 to 5 and starts at 3: text that is no number ends at 1, while 3 shows a
  // line that was not taken. DesktopC keeps its low 24 bits, so 16777216 gives 0 and -1 gives
  // 16777215. GridSize is a position in the list of modes, 3 for 10, with 9 taken as the last, -3.
  // A flag is true for yes in any letter case and false for the other texts tried. One SewDelay
  // line sets both SewDelay and SewDelayMs.
  const LineCase cases[] = {
      {"ThumbSiz=9", ThumbSiz, 5},
      {"ThumbSiz=0", ThumbSiz, 1},
      {"ThumbSiz=x", ThumbSiz, 1},
      {"ThumbSiz=\"4\"", ThumbSiz, 1},  // only text values lose their quotes
      {"   ThumbSiz  =  4  ", ThumbSiz, 4},
      {"\tThumbSiz=4", ThumbSiz, 3},  // only spaces are blanks
      {"thumbsiz=4", ThumbSiz, 3},  // keys match in their own letter case
      {"'ThumbSiz=4", ThumbSiz, 3},
      {"=4", ThumbSiz, 3},
      {"ThumbSiz=2e0junk", ThumbSiz, 2},
      {"OverWrit=2.5", [&] { return s.OverWrit; }, 2},
      {"OverWrit=3.5", [&] { return s.OverWrit; }, 3},
      {"ExportAs=70000", [&] { return s.ExportAs; }, 32767},
      {"ExportAs=-70000", [&] { return s.ExportAs; }, -32768},
      {"Printing=-5", [&] { return s.PrintFlags; }, -5},
      {"PlaySnds=yes", [&] { return s.PlaySnds; }, true},
      {"PlaySnds=Yes", [&] { return s.PlaySnds; }, true},
      {"PlaySnds=TRUE", [&] { return s.PlaySnds; }, false},
      {"PlaySnds=1", [&] { return s.PlaySnds; }, false},
      {"PlaySnds=", [&] { return s.PlaySnds; }, false},
      {"PlaySnds=\"YES\"", [&] { return s.PlaySnds; }, false},
      {"GridSize=3", [&] { return s.GridLines[0]; }, 10},
      {"GridSize=9", [&] { return s.GridLines[0]; }, -3},
      {"PrintGrd=5", [&] { return s.GridLines[1]; }, -2},
      {"PPVisPag=2", [&] { return s.PPVisPag; }, 4},
      {"PPVisPag=7", [&] { return s.PPVisPag; }, 4},
      {"PPVisPag=1", [&] { return s.PPVisPag; }, 2},
      {"DesktopC=16777216", [&] { return s.DesktopC; }, 0},
      {"DesktopC=-1", [&] { return s.DesktopC; }, 16777215},
      {"SrcMask1=-5", [&] { return s.SearchTypeBits[0]; }, 0},
      {"SrcMask2=3000000000", [&] { return s.SearchTypeBits[1]; }, 262143},  // does not fit: line skipped
      {"DesktopI=0", [&] { return s.DesktopI; }, 1},
      {"SrcFiYea=1200", [&] { return s.SearchDateCriterion[2]; }, 1990},
      {"SewDelay=3", [&] { return s.SewDelayMs; }, 20},
      {"SewDelay=99", [&] { return s.SewDelay; }, 8},
      {"Versions=NO", [&] { return s.Versions; }, false},
  };
  for (const LineCase& c : cases) {
    Load({c.line});
    EXPECT_EQ(c.setting(), c.expected) << c.line;
  }

  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // The year's upper limit moves with the calendar, so it is worked out here rather than in the
  // table.
  Load({"SrcFiYea=9999"});
  EXPECT_EQ(s.SearchDateCriterion[2], today.tm_year + 1900);
}

TEST_F(SettingsFileTest, TextValuesLoseTheirQuotesAndKeepTheRest) {
  // The first equals sign splits the line, so EmbCurve keeps its second one. Quotes go wherever
  // they stand, and so do the blanks just inside them: "  rose " gives rose.
  Load({"ReadPath = \"/home/u/a, b\"", "FileName=\"say \"hi\"\"", "SrcFiFlt=\"  rose \"", "EmbCurve=2:Star=1",
        "readpath=\"/nowhere\""});
  EXPECT_EQ(Setting().ReadPath, "/home/u/a, b");
  EXPECT_EQ(Setting().FileName, "say hi");
  EXPECT_EQ(Setting().SrcFiFlt, "rose");
  EXPECT_EQ(Setting().EmbCurve, "2:Star=1");
}

TEST_F(SettingsFileTest, TheLastOfTwoLinesWinsAndUnknownLinesChangeNothing) {
  SetSettingsDefaults();
  const Settings defaults = Setting();
  Load({"$Version=9.99.99", "[Other]", "Colour=12", "no equals sign", "'-=- Preview -=-", ""});
  EXPECT_TRUE(Setting() == defaults);
  Load({"ThumbSiz=2", "ThumbSiz=4"});
  EXPECT_EQ(Setting().ThumbSiz, 4);
}

TEST_F(SettingsFileTest, LinesEndedByLoneLineFeedsOrReturnsAreRead) {
  // The last line has no ending at all and counts too. The three values differ from the defaults
  // 3, 3 and 4.
  ASSERT_TRUE(WriteFileReplacing(SettingsPath(), "[Tolvarenne]\nThumbSiz=2\rScrollFx=1\nPrMargin=6"));
  LoadSettings();
  EXPECT_EQ(Setting().ThumbSiz, 2);
  EXPECT_EQ(Setting().ScrollFx, 1);
  EXPECT_EQ(Setting().PrMargin, 6);
}

TEST_F(SettingsFileTest, TheFileIsReadUpToItsEndOrTheBound) {
  // A comment longer than a read block, and lines beyond the first MiB.
  const std::string text = "[Tolvarenne]\r\nThumbSiz=2\r\n'" + std::string(40000, 'x') + "\r\nScrollFx=1\r\n'" +
                           std::string(1 << 20, 'y') + "\r\nPrMargin=6\r\n";
  ASSERT_TRUE(WriteFileReplacing(SettingsPath(), text));
  // The 1 << 20 y's fill a MiB by themselves, so PrMargin lies past the bound whatever comes
  // before. What stands ahead of the bound is kept.
  LoadSettings();
  EXPECT_EQ(Setting().ThumbSiz, 2);
  EXPECT_EQ(Setting().ScrollFx, 1);
  EXPECT_EQ(Setting().PrMargin, 4);  // past the bound: the default
}

TEST_F(SettingsFileTest, TheCustomSizeRangeRunsFromTheSmallerSide) {
  // The ends are given the wrong way round and change places; neither value is lost.
  Load({"SrcPtSz1=500", "SrcPtSz2=100"});
  EXPECT_EQ(Setting().SearchSizeCriterion[1], 100);
  EXPECT_EQ(Setting().SearchSizeCriterion[2], 500);
}

TEST_F(SettingsFileTest, ANumberBeyond32BitsSkipsOnlyItsOwnLine) {
  // One part of WindowSz that does not fit discards the whole line, the good parts too. 1e12 is
  // read with its exponent, or it would give 1 and fit. The lines after the bad ones still count.
  Load({"ThumbSiz=2", "DesktopC=99999999999", "WindowSz=\"1;2;99999999999;4\"", "SrcMask1=1e12", "DesktopI=4",
        "SrcPtSz1=500", "SrcPtSz2=100"});
  const Settings& s = Setting();
  EXPECT_EQ(s.ThumbSiz, 2);
  EXPECT_EQ(s.DesktopC, 0);
  EXPECT_EQ(s.WindowLeft, 9600);  // the default placement, untouched
  EXPECT_EQ(s.SearchTypeBits[0], 2147483647);
  EXPECT_EQ(s.DesktopI, 4);
  EXPECT_EQ(s.SearchSizeCriterion[1], 100);
}

TEST_F(SettingsFileTest, TheWindowIsPlacedInsideTheWorkArea) {
  desktop_.area = {0, 0, 28800, 15600};
  const Settings& s = Setting();

  Load({"WindowSz=\"1200;900;12000;8000\""});
  EXPECT_EQ(s.WindowLeft, 1200);
  EXPECT_EQ(s.WindowTop, 900);
  EXPECT_EQ(s.WindowWidth, 12000);
  EXPECT_EQ(s.WindowHeight, 8000);

  // Two parts: the left edge and the height; the height is raised to the minimum.
  Load({"WindowSz=\"100;200\""});
  EXPECT_EQ(s.WindowLeft, 100);
  // The parts not given keep their defaults: the top edge centred at (15600 - 7200) / 2 = 4200,
  // and a width of 9600.
  EXPECT_EQ(s.WindowTop, (15600 - 7200) / 2);
  EXPECT_EQ(s.WindowWidth, 9600);
  EXPECT_EQ(s.WindowHeight, 7200);

  // Wider than the screen, saved on a second monitor.
  Load({"WindowSz=\"40000;-5000;50000;9000.5\""});
  // The width of 50000 is cut to the screen's 28800, and a window that wide fits nowhere but at 0.
  EXPECT_EQ(s.WindowWidth, 28800);
  EXPECT_EQ(s.WindowLeft, 0);
  EXPECT_EQ(s.WindowTop, 0);
  EXPECT_EQ(s.WindowHeight, 9000);

  // A work area away from the screen's corner.
  desktop_.area = {1500, 600, 28800, 15600};
  Load({"WindowSz=\"0;20000;9600;7200\""});
  // The left edge is moved right to 1500; the top edge is moved up to 8400, where the window's
  // lower edge meets 15600.
  EXPECT_EQ(s.WindowLeft, 1500);
  EXPECT_EQ(s.WindowTop, 15600 - 7200);
}

TEST_F(SettingsFileTest, ALogoPathThatIsNoFileReadsAsEmpty) {
  const std::string logo = folder_.File("logo.bmp");
  ASSERT_TRUE(WriteFileReplacing(logo, "BM"));
  Load({"LogoPCS8=\"" + logo + "\""});
  EXPECT_EQ(Setting().LogoPCS8, logo);
  Load({"LogoPCS8=\"" + folder_.File("gone.bmp") + "\""});
  EXPECT_EQ(Setting().LogoPCS8, "");
  // This word is kept without a file of that name. An empty value, by contrast, stays empty and
  // does not bring the default back.
  Load({"LogoPCS8=\"internal\""});
  EXPECT_EQ(Setting().LogoPCS8, "internal");
  Load({"LogoPCS8=\"\""});
  EXPECT_EQ(Setting().LogoPCS8, "");
}

TEST_F(SettingsFileTest, TheFileIsReadAsWindows1252) {
  // \x61 is the letter a, written as an escape because a plain a would be taken as another digit
  // of \xe7. In Windows-1252 the byte e7 is U+00E7 and 80 is the euro sign, U+20AC.
  ASSERT_TRUE(WriteFileReplacing(SettingsPath(), "Language=\"Fran\xe7\x61is\"\r\nPrintDev=\"A\x80\"\r\n"));
  LoadSettings();
  EXPECT_EQ(Setting().Language, "Fran\u00e7ais");
  EXPECT_EQ(Setting().PrintDev, "A\u20ac");
}

}  // namespace
