// The print run on the fake A4 printer: preview runs into page images on the
// Qt page picture, printer runs into fake documents.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>

#include "drawing/colour_key.h"
#include "formats/format_families.h"
#include "model/color_arithmetic.h"
#include "page_routine_support.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"
#include "platform/render/qimage_surface.h"
#include "print_test_support.h"
#include "printing/chart_pages.h"
#include "printing/print_margins.h"
#include "printing/print_run.h"
#include "printing/print_target.h"
#include "services/message_catalog.h"

namespace {

// All three bytes are equal, so the colour reads the same in either byte order.
constexpr Color kPreviewGrey = 0x808080;

// Settings, texts and ports set here come on top of the base fixture's. The base saves only four
// fields of the pattern, so the whole pattern and the colour key are kept here. In PrintFlags,
// 0x01 is the chart, 0x02 the palette and 0x04 the notes.
class PrintRun : public PrintingTest {
 protected:
  // The base goes first: it saves the state and then loads default settings, which would wipe the
  // values set below if they came earlier.
  void SetUp() override {
    PrintingTest::SetUp();
    saved_pattern_ = Pattern();
    saved_key_ = ColorKey();
    // Replaces the base's texts as a whole. The base saved the earlier ones before this, so its
    // TearDown still puts the right ones back.
    Languages().LanguageTexts = ParseLanguageFile("5018\nPrinting page %1\n501A\nPreparing page %1\n3011\nFile name\n");
    AddA4Printer();
    SetPageImagePort(&page_images_);
    SetPictureSurfacePort(&pictures_);
    SetMessagePort(&messages_);
    MainState().OutputTarget = 1;
    MainState().CurrentPatternPath = "/patterns/rose.uxs";
    Setting().PrMargin = 4;
    Setting().PrExtMrg = 0;
    Setting().PrintFlags = 0x07;
    SetupPrintMargins();
    Pattern() = ChartWithColours(3, 10, 8);
    Pattern().PatternInfoText = "Some notes\r\non two lines";
  }
  // The reverse of SetUp. The ports are installed by address and point at members of this object,
  // so they are cleared while those members still exist.
  void TearDown() override {
    SetMessagePort(nullptr);
    SetPictureSurfacePort(nullptr);
    SetPageImagePort(nullptr);
    Pattern() = saved_pattern_;
    ColorKey() = saved_key_;
    PrintingTest::TearDown();
  }

  // A printer run carries the preview surface as well; only the flag tells the two kinds of run
  // apart.
  PrintRunRequest Request(bool preview = true) const { return OnePageRequest(preview, &preview_); }

  // A page that was not written gives a null image, which a test must check before it reads
  // pixels. The fixed 32-bit format gives every page the same pixel layout, whatever depth its BMP
  // has.
  static QImage Page(int n) {
    return QImage(QString::fromStdString(PageImagePath(n)), "BMP").convertToFormat(QImage::Format_RGB32);
  }
  // The channels are taken apart and joined again because Qt's QRgb and Color need not order their
  // bytes alike.
  static Color At(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
  }
  // Whether any pixel of the rows top..bottom (pixels) left of x 600 is
  // darker than light grey.
  static bool InkBetween(const QImage& image, int top, int bottom) {
    // Both rows are included and must lie on the page. The scan begins at column 60, a little left
    // of where the content begins (80), and the limit of 160 lets white and light tints pass as
    // blank.
    for (int y = top; y <= bottom; ++y)
      for (int x = 60; x < 600; ++x)
        if (qGray(image.pixel(x, y)) < 160) return true;
    return false;
  }

  QImagePageImagePort page_images_;
  QImagePicturePort pictures_;
  RecordingMessages messages_;
  QImageSurface preview_{300, 200, kPreviewGrey};
  PatternModel saved_pattern_;
  ColorKeyState saved_key_;
};

// With all three parts ticked the chart takes page 1, and the palette and the notes share page 2.
// The four status texts are the chart, the page break, the palette and the notes, so page 2 is
// announced three times.
TEST_F(PrintRun, ChartPaletteAndNotesInThePreview) {
  const PrintRunResult result = RunPrint(Request());
  EXPECT_EQ(result.Outcome, PrintRunOutcome::kRan);
  EXPECT_TRUE(result.ContentOutput);
  EXPECT_FALSE(result.Stopped);
  EXPECT_EQ(result.ErrorState, 0);
  EXPECT_EQ(result.Pages, 2);
  EXPECT_TRUE(messages_.Shown.empty());
  EXPECT_EQ(PrintTarget(), nullptr);
  EXPECT_FALSE(PrintRunning());
  EXPECT_EQ(window_.Statuses,
            (std::vector<std::string>{"Preparing page 1", "Preparing page 2", "Preparing page 2", "Preparing page 2"}));

  // Page 1: the chart's first cell.
  const ChartPageInputs in = CurrentChartPageInputs(&preview_);
  const ChartPageLayout layout = PlanChartPages(in);
  const ChartBlock block = ChartBlockAt(in, layout, 1, 1);
  // Page images have 15 twips to a pixel (1440 / 96). Half a cell is added so that the sample
  // falls inside the cell and not on its edge.
  const int offset = static_cast<int>((144 + layout.CellTwips / 2) / 15);
  EXPECT_EQ(At(Page(1), block.To.Left + offset, block.To.Top + offset), SwatchColour(1));

  // Page 2: the swatches of the three rows, then the notes below the key.
  const QImage page2 = Page(2);
  ASSERT_FALSE(page2.isNull());
  // Three entries in two columns: 2 + 1.
  const float left = 849.6f + 360, top = 849.6f + 360;
  // What the two margins and the 360 twips inside each leave of A4's 11906 twips, halved: (11906 -
  // 1699.2 - 720) / 2 = 4743.4.
  const float column_width = (11906 - 2 * 849.6f - 720) / 2;
  const struct {
    float x, y;
  } swatches[] = {{left, top + 300}, {left, top + 300 + 1020}, {left + column_width, top + 300}};
  // The sample lies inside each swatch. Entry 1 is read at x (1209.6 + 150) / 15 = 90 and y
  // (1509.6 + 480) / 15 = 132; entry 2 is one row of 1020 twips lower, at y 200; entry 3 is in the
  // second column, at x 406.
  for (int entry = 1; entry <= 3; ++entry) {
    SCOPED_TRACE(entry);
    const auto& at = swatches[entry - 1];
    EXPECT_EQ(At(page2, static_cast<int>((at.x + 150) / 15), static_cast<int>((at.y + 480) / 15)), SwatchColour(entry));
  }
  // The longer column has two rows, so the key ends at (1209.6 + 300 + 2040 + 150) / 15 = 246. The
  // notes must show in rows 246 to 306, and their two lines must have ended before row 346.
  const int key_bottom = static_cast<int>((top + 300 + 2 * 1020 + 150) / 15);
  EXPECT_TRUE(InkBetween(page2, key_bottom, key_bottom + 60));
  EXPECT_FALSE(InkBetween(page2, key_bottom + 100, 1000));
  EXPECT_FALSE(std::filesystem::exists(PageImagePath(3)));
}

// The notes go below the key only when there is one. After the chart alone they break to page 2
// and start at the top of its content, row 1209.6 / 15 = 80.
TEST_F(PrintRun, WithoutThePaletteTheNotesStartANewPage) {
  Setting().PrintFlags = 0x05;
  const PrintRunResult result = RunPrint(Request());
  EXPECT_EQ(result.Pages, 2);
  const int top = static_cast<int>((849.6f + 360) / 15);
  const QImage page2 = Page(2);
  EXPECT_TRUE(InkBetween(page2, top, top + 15));
  EXPECT_FALSE(InkBetween(page2, top + 60, 1000));
}

// No page break comes before the first part that prints, so the notes begin on page 1.
TEST_F(PrintRun, TheNotesAloneUseTheFirstPage) {
  Setting().PrintFlags = 0x04;
  const PrintRunResult result = RunPrint(Request());
  EXPECT_EQ(result.Pages, 1);
  const int top = static_cast<int>((849.6f + 360) / 15);
  EXPECT_TRUE(InkBetween(Page(1), top, top + 15));
}

// A ticked part can still have nothing to print. With no colours no page is started, and the run
// counts as ran, without content, and the document is never ended.
TEST_F(PrintRun, ThePaletteAloneWithAnEmptyLegendOutputsAndClosesNothing) {
  Setting().PrintFlags = 0x02;
  Pattern() = ChartWithColours(0, 10, 8);
  const PrintRunResult result = RunPrint(Request(false));
  EXPECT_EQ(result.Outcome, PrintRunOutcome::kRan);
  EXPECT_FALSE(result.ContentOutput);
  EXPECT_EQ(result.Pages, 0);
  EXPECT_FALSE(printers_.LastDocument.Ended);
  EXPECT_TRUE(printers_.LastDocument.Copies.empty());
  EXPECT_EQ(PrintTarget(), nullptr);
  // The same in the preview: no page image.
  EXPECT_FALSE(RunPrint(Request()).ContentOutput);
  EXPECT_FALSE(std::filesystem::exists(PageImagePath(1)));
}

// The question depends on the request's page count and on the chart being ticked: 500 pages with
// flags 0x06 pass unasked. The unasked cases hold the answer No, so a question put by mistake
// would also show as a declined run.
TEST_F(PrintRun, TheQuestionComesAtTenPages) {
  struct Case {
    const char* name;
    int flags;
    int pages;
    int answer;
    bool asked;
    PrintRunOutcome outcome;
  };
  const Case cases[] = {
      {"nine pages", 0x01, 9, kAnswerNo, false, PrintRunOutcome::kRan},
      {"ten pages, No", 0x01, 10, kAnswerNo, true, PrintRunOutcome::kDeclined},
      {"ten pages, Yes", 0x01, 10, kAnswerYes, true, PrintRunOutcome::kRan},
      {"many pages, chart unticked", 0x06, 500, kAnswerNo, false, PrintRunOutcome::kRan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Setting().PrintFlags = c.flags;
    messages_.Asked.clear();
    messages_.Answer = c.answer;
    // Marker values that a run would overwrite; finding 7 and 33 again shows that a declined run
    // stopped before it touched the page state.
    PrintPage().PageCounter = 7;
    PrintPage().PrintStitchesPerInch = 33;
    PrintRunRequest request = Request();
    request.PageCount = c.pages;
    const PrintRunResult result = RunPrint(request);
    EXPECT_EQ(result.Outcome, c.outcome);
    EXPECT_EQ(messages_.Asked, c.asked ? std::vector<int>{question_code::kPrintManyPages} : std::vector<int>{});
    if (c.outcome == PrintRunOutcome::kDeclined) {
      // No changes nothing.
      EXPECT_EQ(PrintPage().PageCounter, 7);
      EXPECT_EQ(PrintPage().PrintStitchesPerInch, 33);
      EXPECT_FALSE(result.ContentOutput);
      EXPECT_EQ(PrintTarget(), nullptr);
    } else {
      EXPECT_TRUE(result.ContentOutput);
    }
  }
}

TEST_F(PrintRun, APrinterRunEndsTheDocument) {
  const PrintRunResult result = RunPrint(Request(false));
  EXPECT_TRUE(result.ContentOutput);
  EXPECT_EQ(result.Pages, 2);
  EXPECT_TRUE(printers_.LastDocument.Ended);
  EXPECT_FALSE(printers_.LastDocument.Cancelled);
  EXPECT_EQ(printers_.LastDocument.PagesStarted, 2);
  EXPECT_FALSE(PrintPage().PrintToPageImages);
  EXPECT_EQ(PrintPage().PaperSizeCode, 9);
}

// The fake offers paper codes 1 and 9 only. Code 1 is Letter, whose long side becomes the width in
// landscape: 11 inches * 1440 = 15840 twips. Code 8 is not on offer, so the printer stays at 1.
TEST_F(PrintRun, PaperAndOrientationGoToThePrinter) {
  printers_.Printers[0].PaperCodes = {1, 9};
  PrintRunRequest request = Request(false);
  request.PaperSizeCode = 1;
  request.Orientation = kLandscape;
  RunPrint(request);
  EXPECT_EQ(printers_.Printers[0].PaperCode, 1);
  EXPECT_EQ(printers_.Printers[0].Orientation, kLandscape);
  EXPECT_FLOAT_EQ(PrintPage().PageWidthTwips, 15840);
  // A size the printer refuses is skipped; the run goes on.
  request.PaperSizeCode = 8;
  EXPECT_TRUE(RunPrint(request).ContentOutput);
  EXPECT_EQ(printers_.Printers[0].PaperCode, 1);
}

TEST_F(PrintRun, AFailingPaletteStopsBeforeTheNotesAndCancelsTheTarget) {
  // Count the chart's pictures, then fail the palette's first.
  RunPrint(Request(false));
  Setting().PrintFlags = 0x01;
  // With 0 it fails no call and only counts. The chart-only run must be of the same kind as the
  // failing run, since its count decides which call fails: the next one, Calls + 1, is the
  // palette's first.
  FailingPictures counting(pictures_, 0);
  SetPictureSurfacePort(&counting);
  RunPrint(Request(false));
  Setting().PrintFlags = 0x07;
  FailingPictures failing(pictures_, counting.Calls + 1);
  SetPictureSurfacePort(&failing);
  // The two earlier runs left their status texts here; the check below is for the failing run
  // alone.
  window_.Statuses.clear();
  const PrintRunResult result = RunPrint(Request(false));
  // The port holds the address of a local, so the fixture's own pictures go back before that local
  // ends.
  SetPictureSurfacePort(&pictures_);
  EXPECT_TRUE(result.Stopped);
  EXPECT_TRUE(result.ContentOutput);
  EXPECT_EQ(result.ErrorState, 3);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
  EXPECT_TRUE(printers_.LastDocument.Cancelled);
  EXPECT_FALSE(printers_.LastDocument.Ended);
  EXPECT_EQ(PrintTarget(), nullptr);
  // Chart, its page break, the palette; no notes.
  EXPECT_EQ(window_.Statuses,
            (std::vector<std::string>{"Printing page 1", "Printing page 2", "Printing page 2"}));
}

// Unlike a printer's document, which is cancelled, the pages a preview has finished stay on disk
// when a later part fails.
TEST_F(PrintRun, AStoppedPreviewKeepsItsPageImages) {
  Setting().PrintFlags = 0x01;
  FailingPictures counting(pictures_, 0);
  SetPictureSurfacePort(&counting);
  RunPrint(Request());
  // The counting run wrote this image too. With it removed, the file found at the end can only
  // come from the stopped run.
  std::filesystem::remove(PageImagePath(1));
  // The notes fail on their first page picture, after the chart's page.
  Setting().PrintFlags = 0x05;
  FailingPictures failing(pictures_, counting.Calls + 1);
  SetPictureSurfacePort(&failing);
  const PrintRunResult result = RunPrint(Request());
  SetPictureSurfacePort(&pictures_);
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(result.ErrorState, 4);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
  EXPECT_TRUE(std::filesystem::exists(PageImagePath(1)));
  EXPECT_EQ(PrintTarget(), nullptr);
}

// Starts a second run from inside the first, at its first status text. The outcome is stored only
// once the nested call returns, so this relies on a refused run showing no status; later texts
// find the list filled and start nothing.
class NestingWindow : public RecordingPrintWindow {
 public:
  PrintRunRequest Nested;
  std::vector<PrintRunOutcome> Outcomes;
  void ShowPrintStatus(const std::string& text) override {
    RecordingPrintWindow::ShowPrintStatus(text);
    if (Outcomes.empty()) Outcomes.push_back(RunPrint(Nested).Outcome);
  }
};

TEST_F(PrintRun, ARunStartedDuringARunIsRefused) {
  NestingWindow window;
  window.Nested = Request();
  SetPrintWindowPort(&window);
  const PrintRunResult result = RunPrint(Request());
  SetPrintWindowPort(&window_);
  EXPECT_EQ(window.Outcomes, std::vector<PrintRunOutcome>{PrintRunOutcome::kRefused});
  EXPECT_EQ(result.Outcome, PrintRunOutcome::kRan);
  EXPECT_EQ(result.Pages, 2);
  EXPECT_FALSE(PrintRunning());
}

TEST_F(PrintRun, PixelBoardsGoThroughTheirHooksAndGetNoNotes) {
  const PixelBoardPrinting saved = PixelBoardHooks();
  int pages = 0, summaries = 0;
  const DrawingSurface* seen = nullptr;
  PixelBoardHooks().PrintBoardPages = [&](const DrawingSurface* preview) {
    ++pages;
    seen = preview;
  };
  PixelBoardHooks().PrintBoardSummary = [&] { ++summaries; };
  Pattern().LoadedFormatFamily = family::kPixelHobby;
  const PrintRunResult result = RunPrint(Request(false));
  PixelBoardHooks() = saved;
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(seen, &preview_);
  EXPECT_TRUE(result.ContentOutput);
  EXPECT_TRUE(printers_.LastDocument.Ended);
  // Board pages, the page break before the summary; no notes.
  EXPECT_EQ(printers_.LastDocument.PagesStarted, 2);
  // The hooks here show no status, so the one text comes from the page break between the board
  // pages and the summary.
  EXPECT_EQ(window_.Statuses, (std::vector<std::string>{"Printing page 2"}));

  // The hooks do nothing until the board printing fills them.
  const PrintRunResult idle = RunPrint(Request(false));
  EXPECT_TRUE(idle.ContentOutput);
  EXPECT_EQ(idle.ErrorState, 0);
}

}  // namespace
