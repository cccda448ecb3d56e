#pragma once
// Printers for tests: a list of named printers, each with the paper codes it
// accepts and its current size, and printer documents drawn on a recording
// surface. Install with SetPrinterBackend.
#include <functional>
#include <string>
#include <vector>

#include "drawing/recording_surface.h"
#include "printing/printer_backend.h"

struct FakePrinter {
  std::string Name;
  std::vector<int> PaperCodes{9};  // the sizes it accepts
  int PaperCode = 9;               // current size; any value, 0 for none of 1..13
  int Orientation = kPortrait;
  int Dpi = 600;
  bool RefusesLandscape = false;  // keeps its orientation when landscape is set
};

// One stretch copy onto a fake printer page.
struct RecordedCopy {
  PixelRect From;
  PixelRect To;
};

// What a fake printer document received.
struct FakeDocument {
  int PagesStarted = 1;
  bool Ended = false;
  bool Cancelled = false;
  std::vector<RecordedCopy> Copies;
};

class FakePrinterBackend : public PrinterBackend {
 public:
  std::vector<FakePrinter> Printers;
  int Current = 0;  // index of the current printer object; -1 for none
  int Selections = 0;  // SelectPrinter calls
  FakeDocument LastDocument;  // of the last document opened, kept after it ends
  RecordingSurface* LastPage = nullptr;  // the open document's page, null after
  // What the printer does with a document that ended (the PDF file printer
  // keeps a file): its answer is the end's; none takes every document.
  std::function<bool()> Deliver;

  int PrinterCount() override;
  std::string PrinterName(int index) override;
  std::string CurrentPrinterName() override;
  void SelectPrinter(int index) override;
  int PaperSize() override;
  bool SetPaperSize(int code) override;
  int Orientation() override;
  void SetOrientation(int orientation) override;
  float PageWidthTwips() override;
  float PageHeightTwips() override;
  float TwipsPerPixelX() override;
  float TwipsPerPixelY() override;
  std::unique_ptr<PrintTargetPort> OpenDocument() override;

 private:
  FakePrinter* CurrentPrinter();
};
