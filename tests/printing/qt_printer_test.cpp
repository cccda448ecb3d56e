// The Qt printers: the paper codes, and three pages printed into a PDF file
// as poppler sees it.
#include <gtest/gtest.h>

#include <QPageSize>
#include <filesystem>

#include "kit/run_program.h"
#include "platform/print/qt_printer_backend.h"
#include "print_test_support.h"
#include "printing/page_decorations.h"
#include "printing/paper_sizes.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"

namespace {

// Half a millimetre of tolerance absorbs rounding between Qt's sizes and the program's table.
// Codes 12 and 13 are then checked exactly, as they must be the ISO sizes: the JIS B4 sheet, 257 x
// 364 mm, would fail.
TEST(QtPaperSizes, CodesOneToThirteenInMillimetres) {
  for (int code = kFirstPaperCode; code <= kLastPaperCode; ++code) {
    SCOPED_TRACE(code);
    const QSizeF size = QPageSize(PaperSizeId(code)).size(QPageSize::Millimeter);
    EXPECT_NEAR(size.width(), FindPaperSize(code)->WidthMm, 0.5);
    EXPECT_NEAR(size.height(), FindPaperSize(code)->HeightMm, 0.5);
  }
  EXPECT_EQ(QPageSize(PaperSizeId(12)).size(QPageSize::Millimeter), QSizeF(250, 353));
  EXPECT_EQ(QPageSize(PaperSizeId(13)).size(QPageSize::Millimeter), QSizeF(176, 250));
  EXPECT_EQ(PaperSizeId(0), QPageSize::Custom);
  EXPECT_EQ(PaperSizeId(14), QPageSize::Custom);
}

class QtPrinting : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    // Installed after the base set-up, so that this backend is the one in force during the test.
    SetPrinterBackend(&qt_printers_);
  }
  // The backend is a member of the fixture, so the global pointer to it is cleared before the
  // fixture is destroyed.
  void TearDown() override {
    PrintingTest::TearDown();
    SetPrinterBackend(nullptr);
  }

  // Prints three pages, each with a box and its decorations, into the file.
  void PrintThreePages(const std::string& path, int orientation) {
    // The file, paper and orientation are settled before BeginPrintTarget starts the document. An
    // ASSERT that fails in this helper leaves only the helper; the calling test goes on and then
    // fails at its own checks.
    qt_printers_.SetOutputFile(path);
    ASSERT_TRUE(qt_printers_.SetPaperSize(9));
    qt_printers_.SetOrientation(orientation);
    EXPECT_EQ(qt_printers_.PaperSize(), 9);
    Setting().PrintFlags = 0x70;
    SetupPrintMargins();
    Pattern().PatternTitle = "Three pages";
    PrintPage().PrintToPageImages = false;
    PrintPage().PageCounter = 1;
    ASSERT_TRUE(BeginPrintTarget(0, 0));
    for (int page = 1; page <= 3; ++page) {
      PrintTarget()->Surface().FilledBox(1440, 1440, 2880, 2880, 0xFF0000);
      DrawPageDecorations();
      // BeginPrintTarget already provides the first page, so three pages need only two calls. A
      // call after the last page would add an empty fourth.
      if (page < 3) {
        ASSERT_TRUE(NewPrintPage());
      }
    }
    ASSERT_TRUE(EndPrintTarget());
  }

  QtPrinterBackend qt_printers_;
};

// A twip is 1/1440 inch. A4 is 210 x 297 mm: 210 / 25.4 * 1440 = 11905.5 and 297 / 25.4 * 1440 =
// 16837.8, rounded to 11906 and 16838. Turning the page swaps the two.
TEST_F(QtPrinting, APortraitA4PageInWholeTwips) {
  qt_printers_.SetOutputFile(folder_.File("size.pdf"));
  ASSERT_TRUE(qt_printers_.SetPaperSize(9));
  qt_printers_.SetOrientation(kPortrait);
  EXPECT_FLOAT_EQ(qt_printers_.PageWidthTwips(), 11906);
  EXPECT_FLOAT_EQ(qt_printers_.PageHeightTwips(), 16838);
  qt_printers_.SetOrientation(kLandscape);
  EXPECT_EQ(qt_printers_.Orientation(), kLandscape);
  EXPECT_FLOAT_EQ(qt_printers_.PageWidthTwips(), 16838);
  EXPECT_FLOAT_EQ(qt_printers_.PageHeightTwips(), 11906);
}

// A point is 20 twips, so 11906 x 16838 twips are 595.3 x 841.9 points, which the file holds as
// whole points, 595 x 842. The test needs the pdfinfo program to be installed.
TEST_F(QtPrinting, ThreePagesIntoAPdfFile) {
  const std::string path = folder_.File("three.pdf");
  PrintThreePages(path, kPortrait);
  EXPECT_FLOAT_EQ(PrintPage().PageWidthTwips, 11906);
  EXPECT_FLOAT_EQ(PrintPage().PageHeightTwips, 16838);
  const ProgramResult info = RunProgram({"pdfinfo", path});
  ASSERT_EQ(info.Status, 0) << info.Errors;
  EXPECT_EQ(ReportValue(info.Output, "Pages"), "3") << info.Output;
  EXPECT_EQ(ReportValue(info.Output, "Page size"), "595 x 842 pts (A4)") << info.Output;
}

TEST_F(QtPrinting, LandscapePagesAreTurned) {
  const std::string path = folder_.File("landscape.pdf");
  PrintThreePages(path, kLandscape);
  const ProgramResult info = RunProgram({"pdfinfo", path});
  ASSERT_EQ(info.Status, 0) << info.Errors;
  EXPECT_EQ(ReportValue(info.Output, "Pages"), "3") << info.Output;
  // Only the first 13 characters, "842 x 595 pts", are compared, so a paper name after them does
  // not matter.
  EXPECT_EQ(ReportValue(info.Output, "Page size").substr(0, 13), "842 x 595 pts") << info.Output;
}

// Drawing has already begun when the document is cancelled, yet afterwards there is neither a
// current target nor a file at the chosen path.
TEST_F(QtPrinting, ACancelledDocumentLeavesNoPages) {
  const std::string path = folder_.File("cancelled.pdf");
  qt_printers_.SetOutputFile(path);
  PrintPage().PrintToPageImages = false;
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  PrintTarget()->Surface().FilledBox(1440, 1440, 2880, 2880, 0);
  CancelPrintTarget();
  EXPECT_EQ(PrintTarget(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
