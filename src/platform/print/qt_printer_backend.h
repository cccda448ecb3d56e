#pragma once
// The platform's printers through Qt PrintSupport (which reaches CUPS): the
// print queues installed when printing first asks for them, then the PDF file
// printer, listed on every machine; one QPrinter as the current printer
// object, always on the full page so that twips count from the paper's
// corner. Documents are spooled privately as PDF and reach a queue (through
// lp) or the documents folder only when their run ends well. The start-up
// installs it with SetPrinterBackend.
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QList>
#include <memory>
#include <string>

#include "printing/printer_backend.h"

// The page size of paper code 1..13; QPageSize::Custom for any other.
QPageSize::PageSizeId PaperSizeId(int code);

class QtPrinterBackend : public PrinterBackend {
 public:
  QtPrinterBackend();
  ~QtPrinterBackend() override;

  // Sends the documents to a PDF file instead of a printer (tests check what
  // would be printed); every paper size is accepted then, and the file is the
  // collection's one printer, named by its path.
  void SetOutputFile(const std::string& path);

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
  void Load();
  QPrinter& Printer();
  const QList<QPrinterInfo>& Installed();

  QList<QPrinterInfo> printers_;
  std::unique_ptr<QPrinter> printer_;  // the queues' printer object, made by Load
  std::unique_ptr<QPrinter> pdf_printer_;  // the PDF file printer's, made by Load
  bool pdf_current_ = false;
  bool to_file_ = false;
};
