// Chart pages on the Qt page picture, on the fake A4 printer at 600 dpi.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>

#include "kit/model_builder.h"
#include "model/color_arithmetic.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"
#include "platform/render/qimage_surface.h"
#include "print_test_support.h"
#include "printing/chart_pages.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"
#include "services/message_catalog.h"
#include "services/message_port.h"

namespace {

// Color keeps red in its lowest byte, the reverse of the usual RRGGBB reading: 0x0000FF is red and
// 0xFF0000 is blue.
constexpr Color kChartRed = 0x0000FF;
constexpr Color kChartGreen = 0x00FF00;
constexpr Color kChartBlue = 0xFF0000;
constexpr Color kFabric = 0xEEEEEE;
constexpr Color kPreviewGrey = 0x808080;

// Keeps the message codes in the order shown, so a test can tell one report from a repeated one.
// Questions are answered with 0 and not recorded.
class RecordingMessages : public MessagePort {
 public:
  std::vector<int> Shown;
  int ShowMessage(int code, ControlHandle) override {
    Shown.push_back(code);
    return 0;
  }
  int AskQuestion(int, ControlHandle) override { return 0; }
};

// Hands out no picture at all, which makes drawing a chart block fail after the page itself has
// been opened.
class NoChartPictures : public PictureSurfacePort {
 public:
  std::unique_ptr<DrawingSurface> CreatePicture(int, int, Color) override { return nullptr; }
};

// Prints charts into page image files and compares pixels with positions planned from the same
// inputs. The ports point at members of the fixture, so TearDown clears them before those members
// are destroyed, and puts the shared pattern back.
class ChartPages : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    saved_pattern_ = Pattern();
    AddA4Printer();
    SetPageImagePort(&page_images_);
    SetPictureSurfacePort(&pictures_);
    SetMessagePort(&messages_);
    MainState().OutputTarget = 1;
    Setting().PrMargin = 4;
    Setting().PrExtMrg = 0;
    Setting().PrintFlags = 0x08;
    // The margins are worked out from the settings, so the two margin settings have to be in place
    // first.
    SetupPrintMargins();
    // Pages go to image files, which Page() reads back; their pixels are 15 twips wide.
    PrintPage().PrintToPageImages = true;
    PrintPage().PrintStitchesPerInch = 10;
    PrintPage().PageCounter = 1;
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    SetPictureSurfacePort(nullptr);
    SetPageImagePort(nullptr);
    Pattern() = saved_pattern_;
    PrintingTest::TearDown();
  }

  // A chart whose columns are red up to A, green up to 2A, blue beyond.
  void LoadChart(int width, int height, int across) {
    // Stitches and palette entries count from 1, with entry 0 for the fabric. With across = 65 and
    // width = 131, columns 1 to 65 are red, 66 to 130 green and 131 blue.
    ModelBuilder b;
    b.Chart(width, height).AddColor(1, "DMC", "1", kChartRed).AddColor(2, "DMC", "2", kChartGreen).AddColor(3, "DMC", "3", kChartBlue);
    for (int x = 1; x <= width; ++x)
      for (int y = 1; y <= height; ++y) b.Full(x, y, x <= across ? 1 : x <= 2 * across ? 2 : 3);
    PatternModel& model = b.Model();
    model.Palette[0].FillColor = kFabric;
    model.Palette[1].FillColor = kChartRed;
    model.Palette[2].FillColor = kChartGreen;
    model.Palette[3].FillColor = kChartBlue;
    Pattern() = b.Build();
  }

  // The assertion leaves just this helper when the target cannot be opened; the test that called
  // it runs on.
  void Run() {
    ASSERT_TRUE(BeginPrintTarget(0, 0));
    PrintChartPages(&preview_);
    EndPrintTarget();
  }

  // A missing or unreadable file gives a null image, so tests that could lack the page check
  // isNull before reading pixels.
  static QImage Page(int n) {
    return QImage(QString::fromStdString(PageImagePath(n)), "BMP").convertToFormat(QImage::Format_RGB32);
  }
  // QRgb and Color order their bytes differently, so the channels are taken out and packed again
  // before comparing.
  static Color At(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
  }
  ChartPageLayout Layout() const { return PlanChartPages(CurrentChartPageInputs(&preview_)); }
  // Plans again from the current print state, so it matches the printed page as long as pattern,
  // margins and stitches per inch have not changed since the run.
  ChartBlock Block(int row, int column) const {
    const ChartPageInputs in = CurrentChartPageInputs(&preview_);
    return ChartBlockAt(in, PlanChartPages(in), row, column);
  }
  // The centre of the block's first cell, 144 twips inside the block picture.
  static QPoint FirstCell(const ChartBlock& block, float cell) {
    // For a cell of 140 twips this is (144 + 70) / 15, cut to 14 pixels from the block's corner,
    // well inside the cell.
    const int offset = static_cast<int>((144 + cell / 2) / 15);
    return {block.To.Left + offset, block.To.Top + offset};
  }

  PatternModel saved_pattern_;
  QImagePageImagePort page_images_;
  QImagePicturePort pictures_;
  RecordingMessages messages_;
  QImageSurface preview_{300, 200, kPreviewGrey};
};

TEST_F(ChartPages, ThreeColumnsOfPagesForTwoFullPagesAndOneColumn) {
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  // The target is opened first because the layout depends on the page it sets up. The page's
  // capacity then sizes the chart: 2 x 65 + 1 = 131 columns, so the third page gets exactly one.
  const ChartPageLayout probe = Layout();
  ASSERT_EQ(probe.Across, 65);
  LoadChart(2 * probe.Across + 1, probe.Down, probe.Across);
  PrintChartPages(&preview_);
  EndPrintTarget();
  const ChartPageLayout layout = Layout();
  ASSERT_EQ(layout.Columns, 3);
  ASSERT_EQ(layout.Rows, 1);
  // The counter starts at 1 and ends on the number of the last page, not one past it.
  EXPECT_EQ(PrintPage().PageCounter, 3);
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
  // The run moves these from block to block and must leave them at 0, ready for another print.
  EXPECT_EQ(PrintPage().PageFirstColumn, 0);
  EXPECT_EQ(PrintPage().PageFirstRow, 0);
  const Color colours[] = {kChartRed, kChartGreen, kChartBlue};
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    const QImage image = Page(p);
    ASSERT_FALSE(image.isNull());
    const ChartBlock block = Block(1, p);
    const QPoint cell = FirstCell(block, layout.CellTwips);
    EXPECT_EQ(At(image, cell.x(), cell.y()), colours[p - 1]);
    // The locator marks the page's block at column offset (p - 1) A.
    EXPECT_EQ(block.Locator.Side != LocatorSide::kNone, true);
    EXPECT_FLOAT_EQ(block.Locator.Mark.Left,
                    layout.LocatorLeft + static_cast<float>((p - 1) * layout.Across) * block.Locator.Scale);
    // Samples the left edge of the mark at half its height, away from the corners, where its
    // outline is black.
    const int mark_x = static_cast<int>(std::nearbyint(block.Locator.Mark.Left / 15));
    const int mark_y = static_cast<int>(std::nearbyint((block.Locator.Mark.Top + block.Locator.Mark.Height / 2) / 15));
    EXPECT_EQ(At(image, mark_x, mark_y), 0);
    // The thumbnail shows the preview picture.
    EXPECT_EQ(At(image, block.Locator.To.Left + 2, block.Locator.To.Top + 2), kPreviewGrey);
  }
  // The third page holds one column, centred between the margins.
  const ChartBlock third = Block(1, 3);
  EXPECT_EQ(third.Across, 1);
  // Both side margins are equal, so this is the middle of the page: 5953 / 15 = 396.9. One pixel
  // of tolerance covers the rounding of edge and width.
  const float centre = (849.6f + (11906 - 2 * 849.6f) / 2) / 15;
  EXPECT_NEAR(third.To.Left + third.To.Width / 2.0, centre, 1.0);
}

TEST_F(ChartPages, ASmallChartIsOneCentredBlockWithoutLocator) {
  // With 100 red columns allowed and 10 present, the whole chart is red.
  LoadChart(10, 8, 100);
  Run();
  EXPECT_EQ(PrintPage().PageCounter, 1);
  EXPECT_EQ(window_.Statuses, (std::vector<std::string>{"Preparing page 1"}));
  const ChartBlock block = Block(1, 1);
  EXPECT_EQ(block.Locator.Side, LocatorSide::kNone);
  const QImage image = Page(1);
  const QPoint cell = FirstCell(block, Layout().CellTwips);
  EXPECT_EQ(At(image, cell.x(), cell.y()), kChartRed);
  EXPECT_NEAR(block.To.Left + block.To.Width / 2.0, 11906 / 2.0 / 15, 1.0);
  EXPECT_NEAR(block.To.Top + block.To.Height / 2.0, 16838 / 2.0 / 15, 1.0);
  // No thumbnail in the top-left corner of the margin area.
  EXPECT_EQ(At(image, 60, 60), kWhite);
}

TEST_F(ChartPages, TheBlockBackgroundIsWhiteOrTheFabric) {
  for (const bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    LoadChart(10, 8, 100);
    // Clearing the cell after loading lets the background show at the sampled point, which a full
    // stitch would cover.
    Pattern().Grid.At(1, 1) = StitchCell{};  // an empty first cell
    Setting().TransparentBackground[1] = transparent;
    // Without grid lines the sampled pixel can come from the background alone.
    Setting().GridLines[1] = 0;
    // Both passes start at page 1 again, so Page(1) reads the image just printed and not one from
    // the pass before.
    PrintPage().PageCounter = 1;
    Run();
    const QPoint cell = FirstCell(Block(1, 1), Layout().CellTwips);
    EXPECT_EQ(At(Page(1), cell.x(), cell.y()), transparent ? kWhite : kFabric);
  }
}

TEST_F(ChartPages, NoStitchOnThePageStopsTheRunWithItsFailure) {
  LoadChart(10, 8, 100);
  // Zero stitches per inch makes a layout that fits nothing, so the run stops before any block is
  // drawn.
  PrintPage().PrintStitchesPerInch = 0;
  Run();
  EXPECT_EQ(PrintPage().PrintErrorState, 1);
  EXPECT_EQ(messages_.Shown, (std::vector<int>{message_code::kPrintFailed}));
  const QImage image = Page(1);  // the empty page was saved
  ASSERT_FALSE(image.isNull());
  // The middle of the page, 11906 / 2 / 15 by 16838 / 2 / 15, where a centred block would have
  // shown.
  EXPECT_EQ(At(image, 397, 561), kWhite);
}

TEST_F(ChartPages, ADrawingFailureStopsTheRunAndResetsThePage) {
  NoChartPictures none;
  // The port is a local object; TearDown clears the pointer before anything could draw through it
  // again.
  SetPictureSurfacePort(&none);
  // At 65 columns a page this chart needs several pages, so a counter still at 1 shows that the
  // run stopped at the first block.
  LoadChart(200, 200, 65);
  Run();
  EXPECT_EQ(PrintPage().PrintErrorState, 1);
  EXPECT_EQ(PrintPage().PageFirstColumn, 0);
  EXPECT_EQ(PrintPage().PageFirstRow, 0);
  EXPECT_EQ(PrintPage().PageCounter, 1);
  EXPECT_EQ(messages_.Shown, (std::vector<int>{message_code::kPrintFailed}));
}

}  // namespace
