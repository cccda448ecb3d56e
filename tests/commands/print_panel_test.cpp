// The print panel on two fake printers: what opening it fills in which
// order, the handlers of its lists and boxes, the margin question and a
// PixelHobby board's dimmed controls.
#include <gtest/gtest.h>

#include "formats/format_families.h"
#include "model/main_state.h"
#include "print_fakes.h"
#include "printing/printer_backend.h"
#include "services/message_catalog.h"

namespace {

using PL = PrintList;

TEST_F(PrintPanelTest, WithoutAPrinterMessage3AndThePanelStaysShut) {
  printers_.Printers.clear();
  OpenPanel();
  EXPECT_EQ(log_, (Log{"message " + std::to_string(message_code::kNoPrinter)}));
  EXPECT_FALSE(win_.PanelVisible(5));
  EXPECT_EQ(MainState().OutputTarget, 0);
  EXPECT_EQ(win_.captions.count(9), 0u);
}

TEST_F(PrintPanelTest, OpeningFillsTheListsInOrder) {
  Setting().PrintSpi = 2;
  Setting().PrintMin = 6;
  Setting().PrExtMrg = 1;
  Setting().PrintDev = "Studio";
  Setting().PrintFlags = 1 | 4 | 16;
  OpenPanel();
  ASSERT_TRUE(win_.PanelVisible(5));
  EXPECT_EQ(MainState().OutputTarget, 1);
  EXPECT_EQ(win_.captions[10], "Print &options");
  EXPECT_EQ(win_.focus_cue_panel, 5);
  EXPECT_TRUE(InOrder({"fill orientation", "fill density", "select density 2", "fill minimum", "select minimum 6",
                       "fill printer", "select printer 1", "fill pages", "tick 0 on", "tick 1 off", "tick 2 on",
                       "tick 4 on", "fill margin", "select margin 3", "fill notebook", "select notebook 1",
                       "fill pages",
                       // Then the printer list's own handler: paper sizes and orientation.
                       "fill paper", "select paper 1", "fill pages", "select orientation 0", "fill pages"}))
      << ::testing::PrintToString(log_);
  // The paper sizes the chosen printer accepts, sorted, the current one chosen.
  const FakePrintList& paper = view().List(PL::kPaperSize);
  ASSERT_EQ(paper.entries.size(), 3u);
  EXPECT_EQ(paper.SelectedText(), paper.entries[1].Text);
  EXPECT_EQ(paper.entries[1].ItemData, 9);
  EXPECT_EQ(PrintPage().PrinterIndex, 1);
  EXPECT_EQ(printers_.CurrentPrinterName(), "Studio");
  // The texts that depend on the pattern and the rounding of the margins.
  EXPECT_EQ(view().List(PL::kOrientation).entries[1].Text, "Landscape");
  EXPECT_EQ(view().List(PL::kDensity).entries[1].Text.find("14") != std::string::npos, true);
  EXPECT_EQ(view().List(PL::kMinimum).entries[5].Text, "At least 10% of the height (4)");
  EXPECT_EQ(view().List(PL::kMargin).entries[1].Text, "0.39 in (1 cm)");
  EXPECT_EQ(view().List(PL::kNotebook).entries[1].Text.find("0.5 in (1.27 cm)") != std::string::npos, true);
  EXPECT_EQ(view().List(PL::kMargin).selected, 3);
  // The page counts: the fewest pages first, the density as item data.
  const FakePrintList& pages = view().List(PL::kPageCount);
  ASSERT_FALSE(pages.entries.empty());
  EXPECT_EQ(pages.selected, 0);
  EXPECT_EQ(pages.entries[0].ItemData, PrintPanel().PageCounts[0].Density);
  EXPECT_TRUE(view().button_enabled[kStartPrintingButton]);
  EXPECT_FALSE(MainState().EventsMuted);
  // A tall pattern counts its percentages on the width.
  Click(9);
  Pattern().PatternWidth = 40;
  Pattern().PatternHeight = 95;
  OpenPanel();
  EXPECT_EQ(view().List(PL::kMinimum).entries[5].Text, "At least 10% of the width (4)");
}

TEST_F(PrintPanelTest, ClosingPutsTheScreenSetBack) {
  OpenPanel();
  Click(9);
  EXPECT_FALSE(win_.PanelVisible(5));
  EXPECT_EQ(MainState().OutputTarget, 0);
  EXPECT_NE(win_.captions[10], "Print &options");
}

TEST_F(PrintPanelTest, ABoardDimsTheChartControlsAndPrintsItsChart) {
  Pattern().LoadedFormatFamily = family::kPixelHobby;
  Setting().PrintFlags = 4 | 32;
  OpenPanel();
  EXPECT_EQ(Setting().PrintFlags, 1 | 4 | 32);
  EXPECT_TRUE(view().ticked[0]);
  for (PL list : {PL::kDensity, PL::kMinimum, PL::kPageCount, PL::kMargin, PL::kNotebook}) {
    EXPECT_FALSE(view().List(list).enabled) << PrintListName(list);
  }
  for (PL list : {PL::kPrinter, PL::kPaperSize, PL::kOrientation}) EXPECT_TRUE(view().List(list).enabled);
  for (int heading = 4; heading <= 8; ++heading) EXPECT_FALSE(view().heading_enabled[heading]);
  for (int box = 0; box < kPrintBoxCount; ++box) {
    const bool dimmed = box == 2 || box == 3 || box == 6 || box == 7;
    EXPECT_EQ(view().box_enabled[static_cast<std::size_t>(box)], !dimmed) << box;
  }
  // A dimmed label does nothing; the board counts chart and palette only,
  // so unticking the chart beside its notes ticks the chart again.
  log_.clear();
  PrintLabelClick(view(), 2);
  EXPECT_TRUE(log_.empty());
  ClickBox(0);
  EXPECT_TRUE(view().ticked[0]);
  EXPECT_EQ(Setting().PrintFlags, 1 | 32);
  // A chart that is no board enables them again.
  Click(9);
  Pattern().LoadedFormatFamily = 0;
  OpenPanel();
  EXPECT_TRUE(view().List(PL::kDensity).enabled);
  EXPECT_TRUE(view().box_enabled[2]);
}

TEST_F(PrintPanelTest, TheContentBoxesKeepOneKindOfContent) {
  Setting().PrintFlags = static_cast<std::int16_t>(1 | 8 | 2048 | 4096);
  OpenPanel();
  // The chart alone: unticking it ticks it again, the options stay and the
  // bits above them go.
  ClickBox(0);
  EXPECT_TRUE(view().ticked[0]);
  EXPECT_EQ(Setting().PrintFlags, 1 | 8 | 2048);
  // Beside the notes the chart may go.
  ClickBox(2);
  ClickBox(0);
  EXPECT_FALSE(view().ticked[0]);
  EXPECT_EQ(Setting().PrintFlags, 4 | 8 | 2048);
  ClickBox(2);
  EXPECT_TRUE(view().ticked[0]);
  EXPECT_EQ(Setting().PrintFlags, 1 | 8 | 2048);
}

TEST_F(PrintPanelTest, ALabelClickTogglesItsBoxAndFocusesIt) {
  OpenPanel();
  log_.clear();
  PrintLabelClick(view(), 4);
  EXPECT_EQ(log_, (Log{"tick 4 on", "focus box 4"}));
  EXPECT_EQ(Setting().PrintFlags & 16, 16);
  PrintLabelClick(view(), 4);
  EXPECT_EQ(Setting().PrintFlags & 16, 0);
  PrintBoxFocus(view(), 4, true);
  PrintBoxFocus(view(), 4, false);
  PrintPanelClick(win_);
  EXPECT_TRUE(InOrder({"cue 4", "cue off", "focus button 9"}));
}

struct MarginCase {
  const char* name;
  PrintList clicked;
  int answer;
  int expected_margin;  // PrMargin after the answer
};

class PrintPanelMargins : public PrintPanelTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(PrintPanelMargins, BelowThePrintersLeastMarginAsks) {
  const MarginCase& c = GetParam();
  WriteMargins("; least margins\r\nOFF*,3\r\n");
  if (c.clicked == PL::kPrinter) Setting().PrMargin = 2;
  messages_.answers[question_code::kRaiseMargin] = c.answer;
  OpenPanel();
  if (c.clicked == PL::kMargin) {
    log_.clear();
    Choose(PL::kMargin, 1);
  }
  EXPECT_TRUE(InOrder({"question " + std::to_string(question_code::kRaiseMargin), "point " + PrintListName(c.clicked)}))
      << ::testing::PrintToString(log_);
  EXPECT_EQ(Setting().PrMargin, c.expected_margin);
  EXPECT_EQ(view().List(PL::kMargin).selected, c.expected_margin - 1);
  EXPECT_EQ(PrintPage().MarginTwips, c.expected_margin == 4 ? 0.59f * 1440 : c.expected_margin == 2 ? 0.39f * 1440 : 0)
      << "margins follow the choice kept";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PrintPanelMargins,
    ::testing::Values(MarginCase{"PrinterListYes", PL::kPrinter, kAnswerYes, 4},
                      MarginCase{"PrinterListNo", PL::kPrinter, kAnswerNo, 2},
                      MarginCase{"MarginListYes", PL::kMargin, kAnswerYes, 4},
                      MarginCase{"MarginListNo", PL::kMargin, kAnswerNo, 2}),
    [](const ::testing::TestParamInfo<MarginCase>& info) { return std::string(info.param.name); });

TEST_F(PrintPanelTest, ThePrinterRefusingASizeOrOrientationIsIgnored) {
  Printer(0).RefusesLandscape = true;
  OpenPanel();
  const std::size_t pages = view().List(PL::kPageCount).entries.size();
  log_.clear();
  Choose(PL::kOrientation, 1);
  EXPECT_EQ(Printer(0).Orientation, kPortrait);
  EXPECT_EQ(view().List(PL::kOrientation).selected, 1);
  EXPECT_EQ(view().List(PL::kPageCount).entries.size(), pages);
  EXPECT_TRUE(InOrder({"fill pages"}));
  // A size offered once but refused now leaves the printer's size.
  Printer(0).PaperCodes = {9};
  PrintPanel().Entries[static_cast<std::size_t>(PL::kPaperSize)].push_back({"Letter", 1});
  Choose(PL::kPaperSize, 1);
  EXPECT_EQ(Printer(0).PaperCode, 9);
}

TEST_F(PrintPanelTest, ARelaxedMinimumIsReselectedWithThePointerOnIt) {
  Pattern() = ChartWithColours(1, 8, 8);
  Pattern().FabricCountX = 14;
  Setting().PrintSpi = 3;
  Setting().PrintMin = 3;
  OpenPanel();
  EXPECT_EQ(Setting().PrintMin, 2);
  EXPECT_EQ(view().List(PL::kMinimum).selected, 2);
  EXPECT_TRUE(InOrder({"message " + std::to_string(message_code::kPageNotes), "select minimum 2", "point minimum"}))
      << ::testing::PrintToString(log_);
  // The user's own choice of density runs the planner with it.
  Choose(PL::kDensity, 0);
  EXPECT_EQ(Setting().PrintSpi, 0);
}

TEST_F(PrintPanelTest, MutedHandlersWaitAndTheOthersRun) {
  OpenPanel();
  const std::int16_t spi = Setting().PrintSpi;
  MainState().EventsMuted = true;
  log_.clear();
  Choose(PL::kDensity, 5);
  Choose(PL::kMargin, 6);
  ClickBox(1);
  EXPECT_EQ(Setting().PrintSpi, spi);
  EXPECT_EQ(Setting().PrMargin, 4);
  EXPECT_EQ(Setting().PrintFlags & 2, 0);
  Choose(PL::kNotebook, 2);
  EXPECT_EQ(Setting().PrExtMrg, 2);
  EXPECT_EQ(PrintPage().LeftMarginTwips, PrintPage().MarginTwips + 1440);
  MainState().EventsMuted = false;
}

}  // namespace
