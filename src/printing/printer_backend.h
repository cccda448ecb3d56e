#pragma once
// The platform's printers: the Printers collection and the one current
// printer object, which any entry of the collection may replace. The
// platform installs its backend at start-up; until then (and in tests that
// install none) there is no printer.
#include <memory>
#include <string>

#include "printing/print_target.h"

// Orientation codes of the printer object.
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  // The collection, entries 0..PrinterCount() - 1, each by device name.
  virtual int PrinterCount() = 0;
  virtual std::string PrinterName(int index) = 0;
  // The current printer object's device name; empty without one.
  virtual std::string CurrentPrinterName() = 0;
  // Replaces the current printer object by entry `index`.
  virtual void SelectPrinter(int index) = 0;
  // The paper size code 1..13 of the current printer; 0 for any other size.
  virtual int PaperSize() = 0;
  // False (the size unchanged) when the printer does not accept the code.
  virtual bool SetPaperSize(int code) = 0;
  virtual int Orientation() = 0;
  virtual void SetOrientation(int orientation) = 0;
  // The page of the current printer in whole twips, and its twips per pixel.
  virtual float PageWidthTwips() = 0;
  virtual float PageHeightTwips() = 0;
  virtual float TwipsPerPixelX() = 0;
  virtual float TwipsPerPixelY() = 0;
  // Starts a document on the current printer; null when there is none.
  // Nothing reaches the printer before the document ends well: a cancelled
  // document (a stopped or empty run) sends no job.
  virtual std::unique_ptr<PrintTargetPort> OpenDocument() = 0;
};

// The installed backend; never null.
PrinterBackend& Printers();
// Installs a backend (nullptr restores the one without printers). The caller
// keeps ownership.
void SetPrinterBackend(PrinterBackend* backend);
