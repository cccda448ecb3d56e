// Floss palette pages: the layout, and the pages drawn on recording
// pictures and a fake printer.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "drawing/colour_key.h"
#include "kit/recording_picture_port.h"
#include "model/export_state.h"
#include "page_routine_support.h"
#include "print_test_support.h"
#include "printing/palette_pages.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"
#include "services/message_catalog.h"

namespace {

// Twips, 1440 to the inch: Letter is 8.5 by 11 inches, A4 is 210 by 297 mm.
constexpr float kLetterWidth = 12240, kLetterHeight = 15840;
constexpr float kA4Width = 11906, kA4Height = 16838;
constexpr float kHalfInch = 720;

TEST(PalettePageLayout, RowsAndColumnsByPaper) {
  struct Case {
    const char* name;
    float width, height;
    int rows, columns;
  };
  // Rows are 1020 twips apart. On Letter portrait the two margins, the 360 inset and the 300 below
  // the header line take 2100 of 15840, leaving 13740: thirteen rows need 13260, a fourteenth
  // would need 14280.
  const Case cases[] = {
      {"Letter portrait", kLetterWidth, kLetterHeight, 13, 2},
      {"Letter landscape", kLetterHeight, kLetterWidth, 9, 4},
      {"A4 portrait", kA4Width, kA4Height, 14, 2},
      {"A4 landscape", kA4Height, kA4Width, 9, 4},
      {"too narrow for two columns", 8000, kA4Height, 14, 1},
      {"too short for one row", kA4Width, 3000, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PalettePageLayout layout = PlanPalettePages(c.width, c.height, kHalfInch, kHalfInch, kHalfInch);
    EXPECT_EQ(layout.Rows, c.rows);
    EXPECT_EQ(layout.Columns, c.columns);
    // The columns share out all the width that is left, with no remainder at the right. Letter
    // portrait: (12240 - 2160) / 2 = 5040.
    EXPECT_FLOAT_EQ(layout.ColumnWidth, (c.width - 3 * kHalfInch) / static_cast<float>(c.columns));
  }
}

TEST(PalettePageLayout, ColumnsPageByPage) {
  using Pages = std::vector<std::vector<int>>;
  const PalettePageLayout letter{13, 2, 5040};
  EXPECT_EQ(PalettePageColumns(26, letter), (Pages{{13, 13}}));
  // Full pages hold rows times columns, here 26. Only the last page is balanced, its row count
  // being the remainder divided by the columns and rounded up; a column that would get nothing is
  // left out, so one entry gives {1} and not {1, 0}.
  EXPECT_EQ(PalettePageColumns(27, letter), (Pages{{13, 13}, {1}}));
  EXPECT_EQ(PalettePageColumns(30, letter), (Pages{{13, 13}, {2, 2}}));
  EXPECT_EQ(PalettePageColumns(7, letter), (Pages{{4, 3}}));
  // Seven entries over five columns round up to two rows, which uses up the entries in the fourth
  // column.
  EXPECT_EQ(PalettePageColumns(7, PalettePageLayout{13, 5, 3400}), (Pages{{2, 2, 2, 1}}));
  EXPECT_EQ(PalettePageColumns(0, letter), Pages{});
  // A page without rows can hold no entry, so the answer is no pages at all, the same as for an
  // empty legend.
  EXPECT_EQ(PalettePageColumns(5, PalettePageLayout{0, 2, 5040}), Pages{});
}

// Palette pages on a fake printer (printer mode: no page images), each page
// composed on a recording picture.
class PalettePages : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    saved_pattern_ = Pattern();
    saved_first_ = ExportRun().PalettePageFirst;
    saved_key_ = ColorKey();
    FakePrinter& printer = AddA4Printer("Letter");
    printer.PaperCodes = {1, 9};
    printer.PaperCode = 1;
    SetMessagePort(&messages_);
    MainState().OutputTarget = 1;
    Setting().PrMargin = 3;  // half an inch
    Setting().PrExtMrg = 0;
    Setting().PrintFlags = 0;
    SetupPrintMargins();
    PrintPage().PrintToPageImages = false;
    PrintPage().PageCounter = 1;
    // A marker that none of the expected layouts has as its row count. Tests check that it is
    // still 7 after printing, which shows that the routine puts the shared value back, after
    // failures too.
    MainState().PalettePageRows = 7;
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    Pattern() = saved_pattern_;
    ExportRun().PalettePageFirst = saved_first_;
    ColorKey() = saved_key_;
    PrintingTest::TearDown();
  }

  // Leaves the print target open, so a test that prints again must cancel it first. The legend is
  // built from the pattern and so comes after it. A failed ASSERT here returns from Run only; the
  // calling test goes on.
  void Run(int colours) {
    Pattern() = ChartWithColours(colours);
    BuildLegendList(Pattern());
    ASSERT_TRUE(BeginPrintTarget(0, 0));
    PrintFlossPalettePages();
  }

  // The palette pictures: one per page (the chart pages make none here).
  // For each, the swatch boxes' left edges and how many rows each holds.
  static std::map<float, int> RowsByColumn(const RecordingPicturePort::Picture& picture) {
    // A swatch is recognised by its box size alone, 310 by 960 twips. The map is sorted by left
    // edge, so walking it gives the columns from left to right, and a column without swatches has
    // no entry.
    std::map<float, int> rows;
    for (const RecordedOp& op : picture.Ops)
      if (op.Op == SurfaceOp::kBox && op.X2 - op.X1 == 310 && op.Y2 - op.Y1 == 960) ++rows[op.X1];
    return rows;
  }

  RecordingPicturePort pictures_;
  RecordingMessages messages_;
  PatternModel saved_pattern_;
  std::int16_t saved_first_ = 0;
  ColorKeyState saved_key_;
};

TEST_F(PalettePages, TwentySixEntriesFillOneLetterPage) {
  Run(26);
  EXPECT_EQ(PrintPage().PageCounter, 1);
  EXPECT_EQ(printers_.LastDocument.PagesStarted, 1);
  ASSERT_EQ(pictures_.Pictures().size(), 1u);
  const std::map<float, int> rows = RowsByColumn(*pictures_.Pictures()[0]);
  const float left = 720 + 360;
  // The boxes start at 1080 and 6120, one column width of 5040 apart.
  EXPECT_EQ(rows, (std::map<float, int>{{left, 13}, {left + 5040, 13}}));
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
  EXPECT_TRUE(messages_.Shown.empty());
  // The whole page picture went onto the whole page once.
  ASSERT_EQ(printers_.LastDocument.Copies.size(), 1u);
  const RecordedCopy& copy = printers_.LastDocument.Copies[0];
  // The picture is composed at 15 twips a pixel, 12240 / 15 by 15840 / 15, and stretched to the
  // printer's dots, 8.5 * 600 by 11 * 600.
  EXPECT_EQ(copy.From.Width, 816);
  EXPECT_EQ(copy.From.Height, 1056);
  EXPECT_EQ(copy.To.Width, 5100);  // 600 dpi
  EXPECT_EQ(copy.To.Height, 6600);
}

TEST_F(PalettePages, PagesAndBalancedColumns) {
  struct Case {
    int entries;
    std::vector<std::vector<int>> pages;
  };
  const Case cases[] = {
      {27, {{13, 13}, {1}}},
      {30, {{13, 13}, {2, 2}}},
      {7, {{4, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    // The recording port keeps the pictures of earlier cases, so this case's pages are counted and
    // indexed from here.
    const std::size_t before = pictures_.Pictures().size();
    // The previous case left the counter on its last page.
    PrintPage().PageCounter = 1;
    Run(c.entries);
    EXPECT_EQ(PrintPage().PageCounter, static_cast<int>(c.pages.size()));
    EXPECT_EQ(printers_.LastDocument.PagesStarted, static_cast<int>(c.pages.size()));
    ASSERT_EQ(pictures_.Pictures().size() - before, c.pages.size());
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
      std::vector<int> got;
      for (const auto& [x, n] : RowsByColumn(*pictures_.Pictures()[before + p])) got.push_back(n);
      EXPECT_EQ(got, c.pages[p]) << "page " << p + 1;
    }
    // Run left the target open; it is closed here so that the next case can begin its own.
    CancelPrintTarget();
  }
}

TEST_F(PalettePages, FiveColumnsGiveRowsOfTwo) {
  // A3 landscape at a quarter-inch margin: (23811 - 1080) / 5 = 4546 twips
  // a column.
  printers_.Printers[0].PaperCodes = {8};  // A3
  printers_.Printers[0].PaperCode = 8;
  printers_.Printers[0].Orientation = kLandscape;
  Setting().PrMargin = 1;
  // The margins were worked out for the old setting in SetUp and must be computed again before
  // printing.
  SetupPrintMargins();
  Run(7);
  ASSERT_EQ(pictures_.Pictures().size(), 1u);
  std::vector<int> got;
  for (const auto& [x, n] : RowsByColumn(*pictures_.Pictures()[0])) got.push_back(n);
  EXPECT_EQ(got, (std::vector<int>{2, 2, 2, 1}));
}

TEST_F(PalettePages, HeaderOnlyInEachPagesFirstColumn) {
  Run(30);
  const float header_y = PrintPage().TopMarginTwips + 360;
  ASSERT_EQ(pictures_.Pictures().size(), 2u);
  // The header (its text and the strand counts beside it) on the header
  // line of the first column; the second column starts at 1080 + 5040.
  for (const auto& picture : pictures_.Pictures()) {
    int first_column = 0, second_column = 0;
    for (const RecordedOp& op : RecordingPicturePort::Texts(*picture)) {
      // Swatch rows have texts of their own further down, so only those exactly on the header line
      // count.
      if (op.Y1 != header_y) continue;
      if (op.X1 == 1080) ++first_column;
      if (op.X1 >= 1080 + 5040) ++second_column;
    }
    EXPECT_EQ(first_column, 1);
    EXPECT_EQ(second_column, 0);
  }
}

TEST_F(PalettePages, SharedStateAfterwards) {
  Run(30);
  EXPECT_EQ(MainState().PalettePageRows, 7);
  // The index has moved past all 30 entries, so it equals the entry count once the last page is
  // done.
  EXPECT_EQ(ExportRun().PalettePageFirst, 30);
  EXPECT_FALSE(PrintPage().DrawingOutputPage);
  // The key's lowest point on the last page: two rows below the header.
  const float top = PrintPage().TopMarginTwips + 360;
  // The four entries left for page two stand in two rows: 1080 + 300 + 2 * 1020 + 150 = 3570
  // twips.
  EXPECT_FLOAT_EQ(ColorKey().ColorKeyBottom, top + 300 + 1020 + 1020 + 150);
}

TEST_F(PalettePages, AnEmptyLegendDrawsNothing) {
  Run(0);
  // The target was opened, yet no picture is made and nothing is copied: an empty legend is not an
  // error and does not give a blank page.
  EXPECT_TRUE(pictures_.Pictures().empty());
  EXPECT_TRUE(printers_.LastDocument.Copies.empty());
  EXPECT_EQ(ExportRun().PalettePageFirst, 0);
  EXPECT_EQ(MainState().PalettePageRows, 7);
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
}

TEST_F(PalettePages, AFailureGivesStateThreeAndOneMessage) {
  // Thirty entries need two pages, so a failure at the second picture strikes after one page has
  // already gone out.
  FailingPictures failing(pictures_, 2);
  SetPictureSurfacePort(&failing);
  Run(30);
  // The failing port is local to this test; the fixture's port goes back before it is destroyed.
  SetPictureSurfacePort(&pictures_);
  EXPECT_EQ(PrintPage().PrintErrorState, 3);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
  EXPECT_EQ(MainState().PalettePageRows, 7);
  EXPECT_FALSE(PrintPage().DrawingOutputPage);
  // The first page was copied; the second never came.
  EXPECT_EQ(printers_.LastDocument.Copies.size(), 1u);
}

TEST_F(PalettePages, APageTooShortForOneRowEndsAtOnce) {
  Setting().PrMargin = 7;
  Setting().PrExtMrg = 4;  // two inches at the top, one at the bottom
  SetupPrintMargins();
  Pattern() = ChartWithColours(5);
  BuildLegendList(Pattern());
  // Run would open the target with zeros, so the steps are written out here. The margins alone
  // take 2880 + 1440 = 4320 twips, more than the 4000 given, and the routine must stop before it
  // makes any picture.
  ASSERT_TRUE(BeginPrintTarget(0, 4000));
  PrintFlossPalettePages();
  EXPECT_EQ(PrintPage().PrintErrorState, 3);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
  EXPECT_TRUE(pictures_.Pictures().empty());
  EXPECT_EQ(ExportRun().PalettePageFirst, 0);
  EXPECT_EQ(MainState().PalettePageRows, 7);
}

TEST_F(PalettePages, AnUnsavablePageImageIsReportedOnce) {
  UnsavablePageImages images;
  SetPageImagePort(&images);
  PrintPage().PrintToPageImages = true;
  Run(5);
  // Reached even if the ASSERT inside Run fails, so the port does not outlive the local object.
  SetPageImagePort(nullptr);
  // Five entries fit one page: one attempt to save, no second try, and a single message for it.
  EXPECT_EQ(images.Saves, 1);
  EXPECT_EQ(PrintPage().PrintErrorState, 3);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
}

}  // namespace
