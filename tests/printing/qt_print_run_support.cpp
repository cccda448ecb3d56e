/*
 * Surrounds a print run with the Qt backend, page images and pictures, and takes them away again
 * afterwards. The pattern and colour key are global, so SetUp copies them before building its own
 * chart and TearDown puts the copies back.
 */
#include "qt_print_run_support.h"

#include <string>

#include "page_routine_support.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"
#include "printing/printer_backend.h"

void QtPrintRunTest::SetUp() {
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

// The ports point at members of this fixture, so none may stay installed once it is destroyed; the
// backend is cleared last, after the base class has finished.
void QtPrintRunTest::TearDown() {
  SetPictureSurfacePort(nullptr);
  SetPageImagePort(nullptr);
  Pattern() = saved_pattern_;
  ColorKey() = saved_key_;
  PrintingTest::TearDown();
  SetPrinterBackend(nullptr);
}

PrintRunRequest QtPrintRunTest::Request(bool preview) const { return OnePageRequest(preview, &preview_); }
