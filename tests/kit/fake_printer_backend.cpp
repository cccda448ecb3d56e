/*
 * Plays a printing system from a list of printers in memory, so that tests can set printers up and
 * inspect what was printed. Questions about the current printer go through CurrentPrinter and have
 * a fallback for when none is selected. OpenDocument fixes the page size and resolution at that
 * moment and passes them to a FakeTarget, which records copies, page starts and the ending in the
 * backend's LastDocument. The backend must outlive its targets, as they hold a reference to it.
 */
#include "kit/fake_printer_backend.h"

#include <algorithm>
#include <cmath>

#include "printing/paper_sizes.h"

namespace {

class FakeTarget : public PrintTargetPort {
 public:
  FakeTarget(FakePrinterBackend& backend, float width, float height, float tpp)
      : backend_(backend), page_(width, height, tpp), width_(width), height_(height) {
    // Opening a document wipes the record of the one before, so a test has to read its results
    // first.
    backend_.LastDocument = FakeDocument{};
    backend_.LastPage = &page_;
  }
  ~FakeTarget() override {
    // A target opened later may have put its own page here; that pointer must survive this one's
    // end.
    if (backend_.LastPage == &page_) backend_.LastPage = nullptr;
  }
  float PageWidthTwips() const override { return width_; }
  float PageHeightTwips() const override { return height_; }
  float TwipsPerPixelX() const override { return page_.TwipsPerPixelX(); }
  float TwipsPerPixelY() const override { return page_.TwipsPerPixelY(); }
  DrawingSurface& Surface() override { return page_; }
  // Only the two rectangles are kept; the source surface is not looked at.
  void StretchCopy(const DrawingSurface&, const PixelRect& from, const PixelRect& to) override {
    backend_.LastDocument.Copies.push_back({from, to});
  }
  bool NewPage() override {
    ++backend_.LastDocument.PagesStarted;
    return true;
  }
  bool Save(const std::string&) override { return false; }
  bool End() override {
    backend_.LastDocument.Ended = true;
    // Ended is set even when Deliver reports a failure; with no Deliver set, the job succeeds.
    return !backend_.Deliver || backend_.Deliver();
  }
  void Cancel() override { backend_.LastDocument.Cancelled = true; }

 private:
  FakePrinterBackend& backend_;
  RecordingSurface page_;
  float width_;
  float height_;
};

// An inch is 25.4 mm or 1440 twips: 210 mm gives 11905.5 and is rounded to 11906.
float WholeTwips(float millimetres) { return static_cast<float>(std::lround(millimetres * 1440.0 / 25.4)); }

}  // namespace

FakePrinter* FakePrinterBackend::CurrentPrinter() {
  if (Current < 0 || Current >= static_cast<int>(Printers.size())) return nullptr;
  return &Printers[static_cast<std::size_t>(Current)];
}

int FakePrinterBackend::PrinterCount() { return static_cast<int>(Printers.size()); }

std::string FakePrinterBackend::PrinterName(int index) {
  if (index < 0 || index >= PrinterCount()) return {};
  return Printers[static_cast<std::size_t>(index)].Name;
}

std::string FakePrinterBackend::CurrentPrinterName() {
  FakePrinter* printer = CurrentPrinter();
  return printer != nullptr ? printer->Name : std::string();
}

void FakePrinterBackend::SelectPrinter(int index) {
  // Counts every call, even one whose index is out of range and leaves the current printer as it
  // was.
  ++Selections;
  if (index >= 0 && index < PrinterCount()) Current = index;
}

int FakePrinterBackend::PaperSize() {
  FakePrinter* printer = CurrentPrinter();
  // A paper code that the size table does not know is reported as 0.
  return printer != nullptr && FindPaperSize(printer->PaperCode) != nullptr ? printer->PaperCode : 0;
}

bool FakePrinterBackend::SetPaperSize(int code) {
  FakePrinter* printer = CurrentPrinter();
  if (printer == nullptr) return false;
  if (std::find(printer->PaperCodes.begin(), printer->PaperCodes.end(), code) == printer->PaperCodes.end())
    return false;
  printer->PaperCode = code;
  return true;
}

int FakePrinterBackend::Orientation() {
  FakePrinter* printer = CurrentPrinter();
  return printer != nullptr ? printer->Orientation : kPortrait;
}

void FakePrinterBackend::SetOrientation(int orientation) {
  FakePrinter* printer = CurrentPrinter();
  // A refusal is silent: the caller learns of it only by reading Orientation() afterwards.
  if (printer == nullptr || (printer->RefusesLandscape && orientation == kLandscape)) return;
  printer->Orientation = orientation;
}

float FakePrinterBackend::PageWidthTwips() {
  FakePrinter* printer = CurrentPrinter();
  const PaperSizeEntry* size = printer != nullptr ? FindPaperSize(printer->PaperCode) : nullptr;
  if (size == nullptr) return 0;
  // Landscape swaps the sides, here and in PageHeightTwips, so the two must change together.
  return WholeTwips(printer->Orientation == kLandscape ? size->HeightMm : size->WidthMm);
}

float FakePrinterBackend::PageHeightTwips() {
  FakePrinter* printer = CurrentPrinter();
  const PaperSizeEntry* size = printer != nullptr ? FindPaperSize(printer->PaperCode) : nullptr;
  if (size == nullptr) return 0;
  return WholeTwips(printer->Orientation == kLandscape ? size->WidthMm : size->HeightMm);
}

float FakePrinterBackend::TwipsPerPixelX() {
  FakePrinter* printer = CurrentPrinter();
  // 600 dpi gives 2.4 twips per pixel; the fallback of 15 equals 96 dpi.
  return printer != nullptr ? 1440.0f / static_cast<float>(printer->Dpi) : 15.0f;
}

float FakePrinterBackend::TwipsPerPixelY() { return TwipsPerPixelX(); }

std::unique_ptr<PrintTargetPort> FakePrinterBackend::OpenDocument() {
  if (CurrentPrinter() == nullptr) return nullptr;
  return std::make_unique<FakeTarget>(*this, PageWidthTwips(), PageHeightTwips(), TwipsPerPixelX());
}
