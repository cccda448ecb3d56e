#pragma once
// Print runs through the Qt printers (the platform's own backend): the
// backend installed with Qt's page images and pictures, the pattern and the
// colour key put back after each test, and a chart of one page, two floss
// palette pages and notes below the key and on a page of their own.
#include "drawing/colour_key.h"
#include "model/pattern_model.h"
#include "platform/print/qt_printer_backend.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"
#include "platform/render/qimage_surface.h"
#include "print_test_support.h"
#include "printing/print_run.h"

class QtPrintRunTest : public PrintingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A run of one chart page (OnePageRequest) with the preview picture.
  PrintRunRequest Request(bool preview) const;

  QtPrinterBackend qt_printers_;
  QImagePageImagePort page_images_;
  QImagePicturePort pictures_;
  QImageSurface preview_{300, 200, 0x808080};

 private:
  PatternModel saved_pattern_;
  ColorKeyState saved_key_;
};
