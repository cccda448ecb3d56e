/*
 * Keeps the installed printer backend, starting with one that lists no printers and opens no
 * document, so that Printers() can be called at any time.
 */
#include "printing/printer_backend.h"

namespace {

class NoPrinters : public PrinterBackend {
 public:
  int PrinterCount() override { return 0; }
  std::string PrinterName(int) override { return {}; }
  std::string CurrentPrinterName() override { return {}; }
  void SelectPrinter(int) override {}
  int PaperSize() override { return 0; }
  bool SetPaperSize(int) override { return false; }
  int Orientation() override { return kPortrait; }
  void SetOrientation(int) override {}
  // The zero page size makes BeginPrintTarget refuse a page picture when its caller gave no size
  // either.
  float PageWidthTwips() override { return 0; }
  float PageHeightTwips() override { return 0; }
  float TwipsPerPixelX() override { return 15; }
  float TwipsPerPixelY() override { return 15; }
  std::unique_ptr<PrintTargetPort> OpenDocument() override { return nullptr; }
};

NoPrinters no_printers;
PrinterBackend* installed_backend = &no_printers;

}  // namespace

PrinterBackend& Printers() { return *installed_backend; }

void SetPrinterBackend(PrinterBackend* backend) { installed_backend = backend != nullptr ? backend : &no_printers; }
