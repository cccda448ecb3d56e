/*
 * Holds the one target a print run draws on and carries it from page to page. BeginPrintTarget
 * opens a page picture or a printer document, as PrintToPageImages says, and records its size and
 * resolution in PrintPage(). NewPrintPage saves, advances and counts, and the run closes with
 * EndPrintTarget or CancelPrintTarget. PrintToPageImages must be set before the target is opened,
 * and PageCounter before the first page is saved, since it names the file.
 */
#include "printing/print_target.h"

#include <filesystem>

#include "model/main_state.h"
#include "model/print_state.h"
#include "printing/print_window_port.h"
#include "printing/printed_pdf_file.h"
#include "printing/printer_backend.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/text_keys.h"

namespace {

class NoPageImages : public PageImagePort {
 public:
  std::unique_ptr<PrintTargetPort> CreatePageImage(float, float) override { return nullptr; }
};

NoPageImages no_page_images;
PageImagePort* installed_page_images = &no_page_images;

std::unique_ptr<PrintTargetPort>& Target() {
  static std::unique_ptr<PrintTargetPort> target;
  return target;
}

}  // namespace

PageImagePort& PageImages() { return *installed_page_images; }

void SetPageImagePort(PageImagePort* port) { installed_page_images = port != nullptr ? port : &no_page_images; }

std::string PageImagePath(int page) {
  // Built from the folder rather than by replacing "?" in a pattern, so that
  // a "?" in the folder's own name stays.
  return InstanceWorkFile("Prn" + std::to_string(page) + ".bmp");
}

PrintTargetPort* PrintTarget() { return Target().get(); }

bool BeginPrintTarget(float width_twips, float height_twips) {
  PrintPageState& page = PrintPage();
  if (Target() != nullptr) CancelPrintTarget();  // one run at a time
  PrinterBackend& printers = Printers();
  page.PageWidthTwips = width_twips != 0 ? width_twips : printers.PageWidthTwips();
  page.PageHeightTwips = height_twips != 0 ? height_twips : printers.PageHeightTwips();
  if (page.PrintToPageImages) {
    // A picture needs a real size. With a requested size of 0 and no printers installed, both
    // values are still 0 here, so the preview fails before a picture is asked for.
    if (page.PageWidthTwips <= 0 || page.PageHeightTwips <= 0) return false;
    Target() = PageImages().CreatePageImage(page.PageWidthTwips, page.PageHeightTwips);
    page.TargetTwipsPerPixelX = kPageImageTwipsPerPixel;
    page.TargetTwipsPerPixelY = kPageImageTwipsPerPixel;
  } else {
    Target() = printers.OpenDocument();
    if (Target() != nullptr) {
      page.TargetTwipsPerPixelX = Target()->TwipsPerPixelX();
      page.TargetTwipsPerPixelY = Target()->TwipsPerPixelY();
    }
  }
  if (Target() == nullptr) return false;
  DrawingSurface& surface = Target()->Surface();
  surface.State().BackColor = 0xFFFFFF;
  surface.SetForeColor(0);
  return true;
}

bool EndPrintTarget() {
  // Moving the target out empties the holder before End runs. After a failed End, the
  // CancelPrintTarget that RunPrint then calls finds nothing and does not touch the target again.
  std::unique_ptr<PrintTargetPort> target = std::move(Target());
  if (target == nullptr) return true;
  return target->End();
}

void CancelPrintTarget() {
  std::unique_ptr<PrintTargetPort> target = std::move(Target());
  if (target != nullptr) target->Cancel();
}

bool NewPrintPage() {
  PrintPageState& page = PrintPage();
  bool ok = true;
  // The image is saved before the page is cleared and the counter raised: with PageCounter 1 it
  // goes to Prn1.bmp, and only then does the count become 2. A failed save or page change does not
  // skip the later steps, so the caller must test the result.
  if (page.PrintToPageImages) ok = SavePageImage();
  if (Target() != nullptr && !Target()->NewPage()) ok = false;
  ++page.PageCounter;
  ShowPrintProgress();
  return ok;
}

void ShowPrintProgress() {
  const PrintPageState& page = PrintPage();
  const text_key::Key key = page.PrintToPageImages ? text_key::kPreparingPage : text_key::kPrintingPage;
  PrintWindow().ShowPrintStatus(GetText(key, std::to_string(page.PageCounter)));
}

void StopPrintRunAt(std::int16_t state) {
  // Set even when the message is held back, because OutputPages stops on a non-zero state.
  PrintPage().PrintErrorState = state;
  if (!PrintedPdfReportNoted()) ShowMessage(message_code::kPrintFailed);
}

bool SavePageImage() {
  const PrintPageState& page = PrintPage();
  if (!page.PrintToPageImages || Target() == nullptr) return true;
  return Target()->Save(PageImagePath(page.PageCounter));
}
