#include <gtest/gtest.h>

#include "print_test_support.h"
#include "printing/page_decorations.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"

namespace {

class PageDecorations : public PrintingTest {
 protected:
  // The order matters: the margins are set up once the printer is there, and LastPage is read only
  // after the target has begun, since that is the page the run draws on.
  void SetUp() override {
    PrintingTest::SetUp();
    AddA4Printer();
    Setting().PrMargin = 4;
    Setting().PrExtMrg = 0;
    SetupPrintMargins();
    Pattern().PatternTitle = "Roses";
    PrintPage().PrintToPageImages = false;
    PrintPage().PageCounter = 1;
    ASSERT_TRUE(BeginPrintTarget(0, 0));
    page_ = printers_.LastPage;
  }

  // Clearing first leaves only this call's operations, without those of the setup or an earlier
  // Draw. The result is a copy, so it stays valid when the page is cleared again.
  std::vector<RecordedOp> Draw(int flags) {
    Setting().PrintFlags = static_cast<std::int16_t>(flags);
    page_->Ops().clear();
    DrawPageDecorations();
    return page_->Ops();
  }

  static std::vector<RecordedOp> OfKind(const std::vector<RecordedOp>& ops, SurfaceOp kind) {
    std::vector<RecordedOp> found;
    for (const RecordedOp& op : ops)
      if (op.Op == kind) found.push_back(op);
    return found;
  }

  float Width() const { return PrintPage().PageWidthTwips; }
  float Height() const { return PrintPage().PageHeightTwips; }
  float Margin() const { return PrintPage().MarginTwips; }

  RecordingSurface* page_ = nullptr;
};

TEST_F(PageDecorations, NoDecorationsFlagDrawsNothing) {
  window_.Caption = "(c) Someone";
  EXPECT_TRUE(Draw(0x100 | 0x70).empty());
}

TEST_F(PageDecorations, WithoutFlagsTitleAndCopyrightSitOnWhiteBands) {
  window_.Caption = "(c) Someone";
  const auto ops = Draw(0);
  EXPECT_TRUE(OfKind(ops, SurfaceOp::kBox).empty());
  const auto texts = OfKind(ops, SurfaceOp::kText);
  const auto bands = OfKind(ops, SurfaceOp::kFilledBox);
  ASSERT_EQ(texts.size(), 2u);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(texts[0].Text, " Roses ");
  EXPECT_EQ(texts[0].State.FontName, "Arial");
  EXPECT_FLOAT_EQ(texts[0].State.FontSize, 14);
  EXPECT_EQ(texts[1].Text, " (c) Someone ");
  EXPECT_FLOAT_EQ(texts[1].State.FontSize, 10);
  // Each text's middle lies on its margin line, centred between the margins,
  // over a white band of its own size.
  const float title_width = RecordingSurface::CharWidth(14) * 7;
  const float title_half = RecordingSurface::LineHeight(14) / 2;
  EXPECT_FLOAT_EQ(texts[0].X1, Margin() + (Width() - 2 * Margin() - title_width) / 2);
  EXPECT_FLOAT_EQ(texts[0].Y1, Margin() - title_half);
  EXPECT_EQ(bands[0].Colour, 0xFFFFFF);
  EXPECT_FLOAT_EQ(bands[0].X1, texts[0].X1);
  EXPECT_FLOAT_EQ(bands[0].Y1, texts[0].Y1);
  EXPECT_FLOAT_EQ(bands[0].X2, texts[0].X1 + title_width);
  EXPECT_FLOAT_EQ(bands[0].Y2, texts[0].Y1 + 2 * title_half);
  EXPECT_FLOAT_EQ(texts[1].Y1, Height() - Margin() - RecordingSurface::LineHeight(10) / 2);
}

TEST_F(PageDecorations, TheBorderRunsAlongTheMargins) {
  // The fixture computed the margins without the extra one, so they must be set up again; it adds
  // 720 to the left side alone. The fill starts solid to show that the border is drawn
  // transparent, which spares what lies inside it, and that the old style is put back.
  Setting().PrExtMrg = 1;
  SetupPrintMargins();
  page_->SetFillStyle(kFillSolid);
  const auto boxes = OfKind(Draw(0x40), SurfaceOp::kBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FLOAT_EQ(boxes[0].X1, 849.6f + 720);
  EXPECT_FLOAT_EQ(boxes[0].Y1, 849.6f);
  EXPECT_FLOAT_EQ(boxes[0].X2, 11906 - 849.6f);
  EXPECT_FLOAT_EQ(boxes[0].Y2, 16838 - 849.6f);
  EXPECT_EQ(boxes[0].Colour, 0);
  EXPECT_EQ(boxes[0].State.FillStyle, kFillTransparent);
  EXPECT_EQ(boxes[0].State.DrawWidth, 1);
  EXPECT_EQ(page_->State().FillStyle, kFillSolid);
}

TEST_F(PageDecorations, DateAndPageLabelShareALineAboveTheBottomMargin) {
  PrintPage().PageCounter = 12;
  const auto texts = OfKind(Draw(0x30), SurfaceOp::kText);
  ASSERT_EQ(texts.size(), 3u);
  const RecordedOp& date = texts[1];
  const RecordedOp& label = texts[2];
  EXPECT_EQ(date.Text, "14/12/2026");
  EXPECT_EQ(label.Text, "Page 12");
  EXPECT_FLOAT_EQ(date.State.FontSize, 8);
  EXPECT_FLOAT_EQ(label.State.FontSize, 8);
  const float top = Height() - Margin() - 72 - RecordingSurface::LineHeight(8);
  EXPECT_FLOAT_EQ(date.Y1, top);
  EXPECT_FLOAT_EQ(label.Y1, top);
  EXPECT_FLOAT_EQ(date.X1, Margin() + 72);
  // The label is right-aligned: its 7 characters must end 72 twips inside the margin, however long
  // the number is.
  EXPECT_FLOAT_EQ(label.X1 + RecordingSurface::CharWidth(8) * 7, Width() - Margin() - 72);
  EXPECT_EQ(PageLabelParameter(12), " 12");
  EXPECT_EQ(PageLabelParameter(3), " 3");
}

TEST_F(PageDecorations, ALongTitleShrinksInStepsUntilItFits) {
  const float room = Width() - 2 * Margin() - 720;
  // 80 characters: 11200 twips at 14 points, more than the room.
  Pattern().PatternTitle = std::string(78, 'W');
  const auto texts = OfKind(Draw(0), SurfaceOp::kText);
  ASSERT_EQ(texts.size(), 1u);
  float size = 14;
  while (RecordingSurface::CharWidth(size) * 80 > room) size = TargetFontSize(size * 0.95f);
  EXPECT_LT(size, 14);
  EXPECT_FLOAT_EQ(texts[0].State.FontSize, size);
  EXPECT_LE(RecordingSurface::CharWidth(size) * 80, room);
}

// At 1 point the next step is 0.95, which is raised to 1 again, so the shrinking must stop there
// by itself or it would never end. The loop of the test above cannot compute this case for the
// same reason.
TEST_F(PageDecorations, ATitleThatNeverFitsStopsAtOnePoint) {
  Pattern().PatternTitle = std::string(5000, 'W');
  const auto texts = OfKind(Draw(0), SurfaceOp::kText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FLOAT_EQ(texts[0].State.FontSize, 1);
}

TEST_F(PageDecorations, AnEmptyTitleGivesTheFileName) {
  Pattern().PatternTitle = "";
  MainState().CurrentPatternPath = (folder_.Path() / "rose garden.pat").string();
  const auto texts = OfKind(Draw(0), SurfaceOp::kText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, " rose garden.pat ");
}

// The caption's outer blanks are dropped before the single ones are added. In a window caption a
// doubled ampersand stands for one literal ampersand, so paper must show just one.
TEST_F(PageDecorations, DoubledAmpersandsPrintOnce) {
  window_.Caption = "  Smith && Jones  ";
  const auto texts = OfKind(Draw(0), SurfaceOp::kText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].Text, " Smith & Jones ");
}

// Sizes go down to the quarter below, not to the nearest. Shrinking 1.25 by 0.95 gives 1.1875; the
// nearest quarter is 1.25 again, and a title still too wide at that size would never get smaller.
TEST(FontSizes, QuarterPointsWithAOnePointFloor) {
  EXPECT_FLOAT_EQ(TargetFontSize(14), 14);
  EXPECT_FLOAT_EQ(TargetFontSize(13.3f), 13.25f);
  EXPECT_FLOAT_EQ(TargetFontSize(1.1875f), 1);
  EXPECT_FLOAT_EQ(TargetFontSize(0.95f), 1);
}

}  // namespace
