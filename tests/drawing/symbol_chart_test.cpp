/*
 * Checks the chart of characters from which a symbol is picked: the cell of a code, the frame
 * around the selected one, the text and border of the cells, the dimmed look and the fallback
 * font. Drawing goes to a recording surface, and a recording busy port notes when the control's
 * redraw is switched off and on. The fixture resets the system colours around a test because the
 * dimmed case changes one of them.
 */
#include "drawing/symbol_chart.h"

#include <gtest/gtest.h>

#include <vector>

#include "drawing/recording_surface.h"
#include "drawing/skin_colors.h"
#include "drawing/system_colors.h"
#include "kit/recording_busy_port.h"

namespace {

class SymbolChartTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetSysColors();
    SetBusyPort(&busy_);
  }
  void TearDown() override {
    // The port points at a member of the fixture, so it is cleared before that member is
    // destroyed.
    SetBusyPort(nullptr);
    ResetSysColors();
  }

  // The frames drawn (boxes), and the texts with their state.
  static std::vector<RecordedOp> OpsOf(const RecordingSurface& surface, SurfaceOp kind) {
    std::vector<RecordedOp> ops;
    for (const RecordedOp& op : surface.Ops())
      if (op.Op == kind) ops.push_back(op);
    return ops;
  }

  RecordingBusyPort busy_;
  // Only the address is used, as the handle of the chart's control.
  int box_ = 0;
};

// The chart has 16 rows of 14 and starts at code 32. Code 65 is 33 places on, and 33 = 2 * 14 + 5
// gives row 3, column 6. Code 255 is the last cell, row 16, column 14. Row 0 marks a code outside
// 32 to 255.
TEST_F(SymbolChartTest, CellsOfCodes) {
  EXPECT_EQ(SymbolCellOf(65).Row, 3);
  EXPECT_EQ(SymbolCellOf(65).Column, 6);
  EXPECT_EQ(SymbolCellOf(32).Row, 1);
  EXPECT_EQ(SymbolCellOf(32).Column, 1);
  EXPECT_EQ(SymbolCellOf(255).Row, 16);
  EXPECT_EQ(SymbolCellOf(255).Column, 14);
  EXPECT_EQ(SymbolCellOf(31).Row, 0);
  EXPECT_EQ(SymbolCellOf(256).Row, 0);
}

TEST_F(SymbolChartTest, TheSelectedCodeIsFramed) {
  struct Case {
    int code;
    int row;
    int column;
  };
  for (const Case& c : std::vector<Case>{{65, 3, 6}, {255, 16, 14}}) {
    RecordingSurface surface;
    DrawSymbolChart(surface, &box_, true, "Arial", static_cast<std::int16_t>(c.code));
    const auto frames = OpsOf(surface, SurfaceOp::kBox);
    ASSERT_EQ(frames.size(), 1u) << c.code;
    // Cells are 315 twips apart and 270 wide, which leaves a gap of 45. For code 65 the frame runs
    // from (1575, 630) to (1845, 900).
    EXPECT_EQ(frames[0].X1, (c.column - 1) * 315.0f);
    EXPECT_EQ(frames[0].Y1, (c.row - 1) * 315.0f);
    EXPECT_EQ(frames[0].X2, (c.column - 1) * 315.0f + 270);
    EXPECT_EQ(frames[0].Y2, (c.row - 1) * 315.0f + 270);
    EXPECT_EQ(frames[0].Colour, 255);
  }
  // A code without a cell must leave the chart unframed instead of framing a position outside it.
  for (int code : {0, 31, 256}) {
    RecordingSurface surface;
    DrawSymbolChart(surface, &box_, true, "Arial", static_cast<std::int16_t>(code));
    EXPECT_TRUE(OpsOf(surface, SurfaceOp::kBox).empty()) << code;
  }
}

TEST_F(SymbolChartTest, CharactersInTheirCellsInTheLookOfTheChart) {
  RecordingSurface surface;
  EXPECT_EQ(DrawSymbolChart(surface, &box_, true, "Arial", 0), "Arial");
  const auto texts = OpsOf(surface, SurfaceOp::kText);
  // One text for each code from 32 to 255, in code order, so the text of a code is at index code -
  // 32.
  ASSERT_EQ(texts.size(), 224u);
  EXPECT_EQ(texts[0].Text, " ");
  EXPECT_EQ(texts[33].Text, "A");
  EXPECT_EQ(texts[128 - 32].Text, "\xE2\x82\xAC");  // the euro sign of Windows-1252
  EXPECT_EQ(texts[223].Text, "\xC3\xBF");
  // Centred: a character 110 twips wide (11 points) in the cell of 270.
  EXPECT_EQ(texts[33].X1, 5 * 315.0f + (270 - RecordingSurface::CharWidth(11)) / 2);
  EXPECT_EQ(texts[33].Y1, 2 * 315.0f + (270 - RecordingSurface::LineHeight(11)) / 2);
  for (const RecordedOp& text : texts) {
    EXPECT_EQ(text.State.ForeColor, GetSkinTextColor());
    EXPECT_EQ(text.State.FontSize, 11);
    EXPECT_TRUE(text.State.NoFontMerging);
  }
  // Font merging is turned off for the characters only and must be back on for later drawing.
  EXPECT_FALSE(surface.State().NoFontMerging);
  // Each cell has its sunken border: eight lines of two pixels.
  EXPECT_EQ(OpsOf(surface, SurfaceOp::kLine).size() % 224, 0u);
  EXPECT_GT(OpsOf(surface, SurfaceOp::kLine).size(), 0u);
  // Redraw is switched off once before drawing and on once after it, not per cell.
  ASSERT_EQ(busy_.redraws.size(), 2u);
  EXPECT_EQ(busy_.redraws[0], (std::pair<ControlHandle, bool>{&box_, false}));
  EXPECT_EQ(busy_.redraws[1], (std::pair<ControlHandle, bool>{&box_, true}));
}

// Dimming changes the text colour and also the frame, from 255 to 192, but the selected code stays
// framed.
TEST_F(SymbolChartTest, ADimmedChart) {
  SetSysColor(system_color::kGrayText, 0x808080);
  RecordingSurface surface;
  DrawSymbolChart(surface, &box_, false, "Arial", 70);
  for (const RecordedOp& text : OpsOf(surface, SurfaceOp::kText)) EXPECT_EQ(text.State.ForeColor, GetSkinDimColor());
  ASSERT_EQ(OpsOf(surface, SurfaceOp::kBox).size(), 1u);
  EXPECT_EQ(OpsOf(surface, SurfaceOp::kBox)[0].Colour, 192);
  // If the two colours were equal, the loop above could not tell a dimmed chart from a normal one.
  EXPECT_NE(GetSkinDimColor(), GetSkinTextColor());
}

// The return value is the name of the font really used, so a caller can tell that its choice was
// replaced. A font in the surface's list is kept as asked.
TEST_F(SymbolChartTest, AnUnknownFontIsDrawnInArial) {
  RecordingSurface surface;
  surface.Fonts() = {"Arial", "Tolvarenne Symbols 1"};
  EXPECT_EQ(DrawSymbolChart(surface, &box_, true, "No Such Font", 0), "Arial");
  for (const RecordedOp& text : OpsOf(surface, SurfaceOp::kText)) EXPECT_EQ(text.State.FontName, "Arial");
  RecordingSurface symbols;
  symbols.Fonts() = {"Arial", "Tolvarenne Symbols 1"};
  EXPECT_EQ(DrawSymbolChart(symbols, &box_, true, "Tolvarenne Symbols 1", 0), "Tolvarenne Symbols 1");
}

}  // namespace
