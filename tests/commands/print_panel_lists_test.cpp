/*
 * Checks the wording of the print panel's lists and the bit arithmetic behind its content boxes,
 * with no window or printer involved. The list tests load short marker texts into the shared
 * language table, so each result shows which text was picked and which numbers were put in. One
 * test then loads the real English texts to check the finished wording. The content tests need no
 * texts: they pass flag values in and compare the flags that come back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/print_content.h"
#include "commands/print_panel_lists.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

using Texts = std::vector<std::string>;

// Texts that show each parameter, so the tables check what goes in.
constexpr const char* kMarkedTexts =
    "5004\nP\n5005\nL\n5008\nany\n5009\nfabric %1\n500A\nupto %1\n500B\nonly %1\n"
    "500D\nwidth %1 %2\n500E\nheight %1 %2\n500F\nleast %1\n501C\n%1|%2\n"
    "501F\nnone\n5020\nleft\n5021\ntop\n";

// The language table is global, so it is filled anew before each test; the list functions read it
// when called.
class PrintPanelLists : public ::testing::Test {
 protected:
  void SetUp() override { Languages().LanguageTexts = ParseLanguageFile(kMarkedTexts); }
};

TEST_F(PrintPanelLists, OrientationIsPortraitThenLandscape) {
  EXPECT_EQ(PrintOrientationTexts(), (Texts{"P", "L"}));
}

// Index 8 gives 8 + 6 = 14 and index 9 gives 9 - 1 = 8, so both runs cover 8 to 14.
TEST_F(PrintPanelLists, DensityRangeFollowsItsIndexes) {
  const Texts texts = DensityRangeTexts(14);
  ASSERT_EQ(texts.size(), 16u);
  EXPECT_EQ(texts[0], "any");
  EXPECT_EQ(texts[1], "fabric 14");
  EXPECT_EQ(texts[2], "upto 8");   // index + 6
  EXPECT_EQ(texts[8], "upto 14");
  EXPECT_EQ(texts[9], "only 8");   // index - 1
  EXPECT_EQ(texts[15], "only 14");
}

struct MinimumCase {
  int Width, Height;
  Texts Percentages;  // entries 5..8
};

TEST_F(PrintPanelLists, MinimumTakesThePercentagesOfTheSmallerSide) {
  const MinimumCase cases[] = {
      {95, 40, {"height 10 4", "height 20 8", "height 25 10", "height 33 13"}},
      {40, 95, {"width 10 4", "width 20 8", "width 25 10", "width 33 13"}},
      // A square pattern names its width; a tiny one keeps at least 1.
      {3, 3, {"width 10 1", "width 20 1", "width 25 1", "width 33 1"}},
      // Half rounds up: 0.25 x 10 = 2.5 gives 3.
      {10, 50, {"width 10 1", "width 20 2", "width 25 3", "width 33 3"}},
  };
  for (const MinimumCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    const Texts texts = LastPageMinimumTexts(c.Width, c.Height, 14);
    ASSERT_EQ(texts.size(), 11u);
    // The end of the range is exclusive, so this takes entries 5 to 8; the size check above must
    // stop the test first if the list is short.
    EXPECT_EQ(Texts(texts.begin() + 5, texts.begin() + 9), c.Percentages);
  }
  const Texts texts = LastPageMinimumTexts(95, 40, 18);
  EXPECT_EQ(Texts(texts.begin(), texts.begin() + 5),
            (Texts{"least 1", "least 2", "least 5", "least 10", "least 15"}));
  // The whole of 1": 18 goes in as one parameter. The count is inches times stitches per inch, so
  // two inches at 18 give 36.
  EXPECT_EQ(texts[9], "least 1\": 18");
  EXPECT_EQ(texts[10], "least 2\": 36");
}

// The centimetres cannot all be worked out from the rounded inches: 0.39 x 2.54 would give 0.99,
// yet the entry says 1. Trailing zeros are dropped.
TEST_F(PrintPanelLists, MarginsRoundToTwoDecimals) {
  EXPECT_EQ(PrintMarginTexts(), (Texts{"0.25|0.64", "0.39|1", "0.5|1.27", "0.59|1.5", "0.75|1.91",
                                       "0.79|2", "1|2.54"}));
}

TEST_F(PrintPanelLists, NotebookMarginsAreLeftThenTop) {
  EXPECT_EQ(NotebookMarginTexts(), (Texts{"none", "+0.5|1.27 left", "+1|2.54 left",
                                          "+0.5|1.27 top", "+1|2.54 top"}));
}

TEST(PrintPanelEnglish, MarginTextsReadAsInchesAndCentimetres) {
  MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
  Setting().Language = "English";
  // Folder and language must both be set before this call, which replaces any marker texts an
  // earlier test left.
  LoadLanguage();
  const Texts margins = PrintMarginTexts();
  EXPECT_EQ(margins[1], "0.39 in (1 cm)");
  EXPECT_EQ(margins[2], "0.5 in (1.27 cm)");
  EXPECT_EQ(NotebookMarginTexts()[4], "+1 in (2.54 cm) top");
}

struct TickCase {
  const char* Name;
  int Flags, Index;
  bool Ticked, Board;
  int Expected;
  bool Reticked;
};

// Box n stands for bit 1 << n. If no counted content bit is left, the chart's bit is set: 2 | 64 |
// 4096 without the palette becomes 1 | 64.
TEST(PrintContent, TickTable) {
  const TickCase cases[] = {
      {"palette added", 1, 1, true, false, 3, false},
      {"last of chart re-ticks it", 1, 0, false, false, 1, true},
      {"last of palette re-ticks the chart", 2, 1, false, false, 1, true},
      {"last of notes re-ticks the chart", 4, 2, false, false, 1, true},
      {"chart unticked beside the notes", 5, 0, false, false, 4, false},
      {"option bits 8..2048 kept", 1 | 8 | 2048, 4, true, false, 1 | 8 | 16 | 2048, false},
      {"bits from 4096 up cleared", 1 | 4096 | 8192, 5, true, false, 1 | 32, false},
      {"fallback keeps options, drops high bits", 2 | 64 | 4096, 1, false, false, 1 | 64, true},
      {"a board does not count the notes", 1 | 4, 0, false, true, 1, true},
      {"a board keeps the palette alone", 3, 0, false, true, 2, false},
      {"a board's option box", 2 | 8, 4, true, true, 2 | 8 | 16, false},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const PrintContentTick tick =
        ApplyPrintContentTick(static_cast<std::int16_t>(c.Flags), c.Index, c.Ticked, c.Board);
    EXPECT_EQ(tick.Flags, c.Expected);
    EXPECT_EQ(tick.ChartReticked, c.Reticked);
  }
}

// Opening keeps the notes bit when it adds the chart, whereas the fallback after a tick on a board
// drops it: there 1 | 4 without the chart becomes 1.
TEST(PrintContent, OpeningABoardWithoutChartOrPaletteTicksTheChart) {
  EXPECT_EQ(PrintFlagsOnOpening(4 | 16, true), 1 | 4 | 16);
  EXPECT_EQ(PrintFlagsOnOpening(2, true), 2);
  EXPECT_EQ(PrintFlagsOnOpening(4 | 16, false), 4 | 16);  // the notes count off a board
  EXPECT_TRUE(PrintContentBoxTicked(1 | 128, 7));
  EXPECT_FALSE(PrintContentBoxTicked(1 | 128, 1));
  // Bit 256 is set and would match index 8, so the range check alone makes this false.
  EXPECT_FALSE(PrintContentBoxTicked(256, 8));  // only the eight boxes
}

}  // namespace
