// The print run through the Qt printer into a PDF file, which poppler's
// pdfinfo reads: it has as many pages as the preview run of the same
// pattern made page images.
#include <gtest/gtest.h>

#include <filesystem>

#include "drawing/colour_key.h"
#include "kit/run_program.h"
#include "page_routine_support.h"
#include "platform/print/qt_printer_backend.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"
#include "platform/render/qimage_surface.h"
#include "print_test_support.h"
#include "printing/print_margins.h"
#include "printing/print_run.h"
#include "printing/print_target.h"

namespace {

class PrintRunPeer : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    saved_pattern_ = Pattern();
    saved_key_ = ColorKey();
    SetPrinterBackend(&qt_printers_);
    SetPageImagePort(&page_images_);
    SetPictureSurfacePort(&pictures_);
    MainState().OutputTarget = 1;
    MainState().CurrentPatternPath = "/patterns/rose.uxs";
    Setting().PrMargin = 4;
    Setting().PrExtMrg = 0;
    Setting().PrintFlags = 0x07 | 0x70;
    SetupPrintMargins();
    // A chart page, two palette pages (30 entries at 13 x 2), the notes
    // below the key and on a page of their own.
    Pattern() = ChartWithColours(30, 20, 12);
    std::string info;
    for (int i = 1; i <= 90; ++i) info += "Line " + std::to_string(i) + " of the notes\r\n";
    Pattern().PatternInfoText = info;
  }
  void TearDown() override {
    SetPictureSurfacePort(nullptr);
    SetPageImagePort(nullptr);
    Pattern() = saved_pattern_;
    ColorKey() = saved_key_;
    PrintingTest::TearDown();
    SetPrinterBackend(nullptr);
  }

  PrintRunRequest Request(bool preview) const { return OnePageRequest(preview, &preview_); }

  QtPrinterBackend qt_printers_;
  QImagePageImagePort page_images_;
  QImagePicturePort pictures_;
  QImageSurface preview_{300, 200, 0x808080};
  PatternModel saved_pattern_;
  ColorKeyState saved_key_;
};

TEST_F(PrintRunPeer, ThePrintedDocumentHasThePreviewsPages) {
  const std::string path = folder_.File("run.pdf");
  qt_printers_.SetOutputFile(path);
  const PrintRunResult preview = RunPrint(Request(true));
  ASSERT_EQ(preview.ErrorState, 0);
  ASSERT_EQ(preview.Pages, 4);
  for (int page = 1; page <= 4; ++page) EXPECT_TRUE(std::filesystem::exists(PageImagePath(page))) << page;

  const PrintRunResult printed = RunPrint(Request(false));
  ASSERT_EQ(printed.ErrorState, 0);
  EXPECT_EQ(printed.Pages, preview.Pages);
  const ProgramResult info = RunProgram({"pdfinfo", path});
  ASSERT_EQ(info.Status, 0) << info.Errors;
  EXPECT_EQ(ReportValue(info.Output, "Pages"), std::to_string(preview.Pages)) << info.Output;
  EXPECT_EQ(ReportValue(info.Output, "Page size"), "595 x 842 pts (A4)") << info.Output;
}

}  // namespace
