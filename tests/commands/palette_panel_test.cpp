// The palette information panel through the dispatcher on the fake window:
// pages, the proportional row click, the highlight and symbol chart, the
// symbol chooser, the notices and an empty legend.
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/command_state.h"
#include "drawing/colour_key.h"
#include "drawing/symbol_chart.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "palette_fakes.h"
#include "services/message_catalog.h"
#include "services/settings.h"

namespace palette_test {
namespace {

// Gives colour i the number 300 + i and one full stitch at column i of row 1, so that each colour
// is in use. The chart is 30 cells wide, so more than 30 colours would put stitches outside it.
PatternModel Chart(int colours) {
  ModelBuilder b;
  b.Chart(30, 30);
  for (int i = 1; i <= colours; ++i) b.AddColor(i, "DMC", std::to_string(300 + i), 0x010101 * i).Full(i, 1, i);
  return b.Build();
}

class PalettePanelTest : public PaletteTest {
 protected:
  // Button 4 toggles the panel, so this needs the panel closed; with the panel open, the click
  // would close it instead. The pattern is loaded first because opening draws its legend.
  void Open(const PatternModel& pattern) {
    Load(pattern);
    Click(4);
  }
  // The dotted frames drawn on the information page.
  std::vector<RecordedOp> Frames() {
    // The left edge at 120 tells a row frame from other dotted boxes on the page. The tests expect
    // one frame even after another row is chosen, so a redraw must not leave the old frame among
    // the recorded operations.
    std::vector<RecordedOp> frames;
    for (const RecordedOp& op : view().info_page.Ops()) {
      if (op.Op == SurfaceOp::kBox && op.State.DrawStyle == kLineDot && op.X1 == 120) frames.push_back(op);
    }
    return frames;
  }
  // The red frame of the symbol chart: the selected code's cell.
  std::vector<RecordedOp> ChartFrames() {
    std::vector<RecordedOp> frames;
    for (const RecordedOp& op : view().chart.Ops()) {
      // The frame counts in its normal and in its dimmed colour, so a test finds the selected cell
      // whichever of the two was drawn.
      if (op.Op == SurfaceOp::kBox && (op.Colour == kSymbolFrameColor || op.Colour == kSymbolDimmedFrameColor)) {
        frames.push_back(op);
      }
    }
    return frames;
  }
};

TEST_F(PalettePanelTest, OpeningShowsTheFirstPageWithItsFirstRowSelected) {
  Open(Chart(25));
  EXPECT_TRUE(win_.panels[2].shown);
  // PalettePageFirst is an offset from 0, while PaletteSelectedRow counts from 1. Their sum is the
  // legend entry: offset 20 and row 1 give entry 21.
  EXPECT_EQ(ExportRun().PalettePageFirst, 0);
  EXPECT_EQ(Commands().PaletteSelectedRow, 1);
  // Counts the rows in use on this page, not in the whole legend: 10 of 25 here, 5 on the third
  // page.
  EXPECT_EQ(ColorKey().ColorKeyLastEntry, 10);
  EXPECT_EQ(win_.page_buttons_panel, 2);
  EXPECT_FALSE(view().previous_enabled);
  EXPECT_TRUE(view().next_enabled);
  EXPECT_TRUE(view().page_buttons_visible);
  ASSERT_EQ(Frames().size(), 1u);
  // The frame of row n starts at n * 1020 - 450 and is 1020 high, so row 1 spans 570 to 1590.
  EXPECT_FLOAT_EQ(Frames()[0].Y1, 1020 - 450);
  EXPECT_FLOAT_EQ(Frames()[0].X2, 120 + 3915);
  EXPECT_FLOAT_EQ(Frames()[0].Y2, 1020 - 450 + 1020);
  // The pointer goes to the button that closes the panel; the keys go in the panel.
  ASSERT_GE(win_.calls.size(), 2u);
  EXPECT_EQ(win_.calls[win_.calls.size() - 2], "PointerTo 4");
  EXPECT_EQ(win_.calls.back(), "FocusPanel 2");
}

TEST_F(PalettePanelTest, PagesStartAtOneElevenAndTwentyOne) {
  Open(Chart(25));
  Click(6);
  EXPECT_EQ(ExportRun().PalettePageFirst, 10);
  EXPECT_TRUE(view().previous_enabled);
  EXPECT_TRUE(view().next_enabled);
  win_.calls.clear();
  Click(6);
  EXPECT_EQ(ExportRun().PalettePageFirst, 20);
  EXPECT_EQ(ColorKey().ColorKeyLastEntry, 5);
  EXPECT_FALSE(view().next_enabled);
  EXPECT_TRUE(view().previous_enabled);
  // The next button, 6, is now disabled, so the pointer moves to the previous button, 5.
  EXPECT_EQ(win_.calls.back(), "PointerTo 5");
  // The third page's first row is legend entry 21.
  EXPECT_EQ(SelectedPaletteEntry(), 21);
  Click(5);
  Click(5);
  // Two clicks already lead from offset 20 to 0; the third must leave it at 0 and not go negative.
  Click(5);
  EXPECT_EQ(ExportRun().PalettePageFirst, 0);
  EXPECT_FALSE(view().previous_enabled);
}

TEST_F(PalettePanelTest, RowsAreFoundByTheProportionalFormula) {
  Open(Chart(25));
  // The clickable rows span 600 to 10740, which is 10140 units for ten rows, or 1014 a row. This
  // is slightly less than the drawn pitch of 1020.
  EXPECT_FLOAT_EQ(ColorKey().ColorKeyLastRowTop, 600 + 9 * 1020 + 960);
  // This height tells the two pitches apart: 9760 - 600 = 9160, and 9160 / 1014 = 9.03 falls in
  // row 10, while 9160 / 1020 = 8.98 would give row 9.
  PalettePageClick(win_, view(), Pattern(), 2000, 9760);
  EXPECT_EQ(Commands().PaletteSelectedRow, 10);
  EXPECT_EQ(sounds_.played.size(), 2u);  // the Palette click and the row
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_FLOAT_EQ(Frames()[0].Y1, 10 * 1020 - 450);
  // Outside the rows, nothing changes, but the focus returns.
  win_.calls.clear();
  // One click right of the frame's edge at 4035, then one above the first row and one a single
  // unit below the last. Each must give the focus back, hence the count of three.
  PalettePageClick(win_, view(), Pattern(), 4100, 1000);
  PalettePageClick(win_, view(), Pattern(), 2000, 500);
  PalettePageClick(win_, view(), Pattern(), 2000, 10741);
  EXPECT_EQ(Commands().PaletteSelectedRow, 10);
  EXPECT_EQ(win_.Count("FocusButton 4"), 3);
  PalettePageClick(win_, view(), Pattern(), 2000, 600);
  EXPECT_EQ(Commands().PaletteSelectedRow, 1);
  // Both ends of the range belong to rows. At 10740 the plain proportion gives 10140 / 1014 = 10
  // full rows, which would be row 11, so the result has to stay at 10.
  PalettePageClick(win_, view(), Pattern(), 2000, 10740);
  EXPECT_EQ(Commands().PaletteSelectedRow, 10);
}

TEST_F(PalettePanelTest, SymbolCodesOfTheChartCellsWithTheEdgesClamped) {
  struct Case {
    float x, y;
    int code;
  };
  // Cells are 315 units square, 14 across and 16 down, for codes 32 to 255: code = 32 + row * 14 +
  // column. So 0,315 is row 1, column 0 and gives 46. Points outside the chart take the nearest
  // edge cell.
  const Case cases[] = {
      {0, 0, 32},          {314, 314, 32},       {315, 0, 33},    {13 * 315 + 1, 0, 45},
      {4409, 5039, 255},   {5000, 6000, 255},    {-50, -10, 32},  {0, 315, 46},
      {4409, 0, 45},       {0, 5039, 32 + 14 * 15},
  };
  for (const Case& c : cases) EXPECT_EQ(SymbolCodeAt(c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST_F(PalettePanelTest, TheSelectedRowsSymbolIsFramedInItsFontsChart) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "310", 0).Symbol(1, 65, "Arial").AddColor(2, "DMC", "321", 0xFF).Symbol(2, 255, "Arial");
  Open(b.Build());
  ASSERT_EQ(ChartFrames().size(), 1u);
  // Code 65 is the 33rd after 32, so it lies in column 5 of row 2, at 1575,630. The division for
  // the row must stay an integer one.
  EXPECT_FLOAT_EQ(ChartFrames()[0].X1, ((65 - 32) % 14) * 315);
  EXPECT_FLOAT_EQ(ChartFrames()[0].Y1, ((65 - 32) / 14) * 315);
  EXPECT_EQ(view().font_item, "Arial");
  // 1700 is 1100 below the top of the rows at 600, which is past the first row.
  PalettePageClick(win_, view(), Pattern(), 1000, 1700);
  EXPECT_EQ(Commands().PaletteSelectedRow, 2);
  ASSERT_EQ(ChartFrames().size(), 1u);
  EXPECT_FLOAT_EQ(ChartFrames()[0].X1, 13 * 315);
  EXPECT_FLOAT_EQ(ChartFrames()[0].Y1, 15 * 315);
}

TEST_F(PalettePanelTest, ACodeWithoutAGlyphIsTakenOnlyWhenTheAnswerIsYes) {
  Open(Chart(3));
  glyphs_.missing = {40};
  const float x = (40 - 32) * 315 + 10;  // column 8 of the first row
  messages_.answer = kAnswerNo;
  PaletteSymbolClick(win_, view(), Pattern(), x, 10);
  EXPECT_EQ(messages_.asked, std::vector<int>{question_code::kSymbolNotInFont});
  EXPECT_EQ(view().chart_pointers, 1);
  // After No the entry keeps its code 0 and nothing is pending, so closing would have no change to
  // apply.
  EXPECT_EQ(Entry(1).SymbolCode, 0);
  EXPECT_FALSE(Commands().PaletteChangesPending);
  messages_.answer = kAnswerYes;
  PaletteSymbolClick(win_, view(), Pattern(), x, 10);
  EXPECT_EQ(Entry(1).SymbolCode, 40);
  EXPECT_TRUE(Commands().PaletteChangesPending);
  // A code the font draws asks nothing.
  PaletteSymbolClick(win_, view(), Pattern(), 315 + 10, 315 + 10);
  // The two questions are those answered No and Yes above; this click added none.
  EXPECT_EQ(messages_.asked.size(), 2u);
  EXPECT_EQ(Entry(1).SymbolCode, 32 + 1 + 14);
}

TEST_F(PalettePanelTest, ClosingAfterAChangeRedrawsAndTellsOncePerRun) {
  Open(Chart(3));
  PaletteFontChosen(view(), Pattern(), "Symbols 2");
  EXPECT_EQ(Entry(1).SymbolFont, "Symbols 2");
  // Drops the calls made by the opening, so that the count below covers the closing alone.
  win_.calls.clear();
  Click(4);
  EXPECT_EQ(win_.Count("ShowLoadedPattern"), 1);
  EXPECT_EQ(std::count(messages_.shown.begin(), messages_.shown.end(), message_code::kPaletteSymbolsApplied), 1);
  EXPECT_FALSE(Commands().PaletteChangesPending);
  Click(4);
  PaletteFontChosen(view(), Pattern(), "Symbols 3");
  Click(4);
  // The second change is applied too, but the notice was already shown in this run, so the count
  // stays at 1.
  EXPECT_EQ(std::count(messages_.shown.begin(), messages_.shown.end(), message_code::kPaletteSymbolsApplied), 1);
  // Without a change the closing draws nothing.
  Click(4);
  win_.calls.clear();
  Click(4);
  EXPECT_EQ(win_.Count("ShowLoadedPattern"), 0);
}

TEST_F(PalettePanelTest, TheRenderNoticeIsShownOnceAndNeverForAMachineDesign) {
  Setting().RenderMode = {0, 0};
  ModelBuilder design;
  design.Embroidery(100, 100).AddColor(1, "CUS", "1", 0).Stitch(1, 1, 1);
  // The machine design comes first to prove that the notice withheld for it does not use up the
  // single showing; the chart opened next still gets it.
  Open(design.Build());
  Click(4);
  EXPECT_TRUE(messages_.shown.empty());
  Open(Chart(2));
  Click(4);
  Click(4);
  EXPECT_EQ(messages_.shown, std::vector<int>{message_code::kPaletteRenderNotice});
}

TEST_F(PalettePanelTest, AFailingSymbolFontIsNamed) {
  // With RenderMode at 0, 0 a chart brings up the render notice, which would break the exact
  // comparison of the messages below.
  Setting().RenderMode = {1, 1};
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "310", 0).Symbol(1, 65, "Gone Font").Full(1, 1, 1);
  Open(b.Build());
  EXPECT_EQ(ExportRun().PaletteMissingFont, "Gone Font");
  EXPECT_EQ(messages_.shown, std::vector<int>{message_code::kPaletteFontReplaced});
  // A font that works names nothing.
  Click(4);
  // The font is changed while the panel is closed, since the check runs on opening: the next click
  // must clear the name left by the earlier one.
  Entry(1).SymbolFont = "Arial";
  messages_.shown.clear();
  Click(4);
  EXPECT_EQ(ExportRun().PaletteMissingFont, "");
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(PalettePanelTest, AnEmptyLegendSelectsAndChangesNothing) {
  // With UsdFloss set, colours without stitches stay out of the legend. The chart below has two
  // colours and no stitch, so its legend is empty.
  Setting().UsdFloss = true;
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0xFF);
  Open(b.Build());
  EXPECT_EQ(ColorKey().LegendCount(), 0);
  EXPECT_EQ(ColorKey().ColorKeyLastEntry, 0);
  EXPECT_TRUE(Frames().empty());
  EXPECT_FALSE(view().next_enabled);
  PalettePageClick(win_, view(), Pattern(), 1000, 600);
  // The selected row stays 1 although no entry stands behind it. The font and symbol handlers
  // therefore cannot rely on the row alone, or they would change entry 1 of the palette.
  EXPECT_EQ(Commands().PaletteSelectedRow, 1);
  const std::string before = Entry(1).SymbolFont;
  PaletteFontChosen(view(), Pattern(), "Other");
  PaletteSymbolClick(win_, view(), Pattern(), 100, 100);
  EXPECT_EQ(Entry(1).SymbolFont, before);
  EXPECT_EQ(Entry(1).SymbolCode, 0);
  EXPECT_FALSE(Commands().PaletteChangesPending);
  EXPECT_TRUE(Frames().empty());
}

}  // namespace
}  // namespace palette_test
