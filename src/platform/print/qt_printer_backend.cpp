#include "platform/print/qt_printer_backend.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/print/painter_surface.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qt_text.h"
#include "base/unique_file.h"
#include "model/main_state.h"
#include "printing/paper_sizes.h"
#include "printing/print_queue_submit.h"
#include "printing/printed_pdf_file.h"

namespace {

// Codes 1..13 in order; 12 and 13 are ISO B4 and B5, as their texts say.
constexpr std::array<QPageSize::PageSizeId, kLastPaperCode> kPaperIds = {
    QPageSize::Letter, QPageSize::LetterSmall, QPageSize::Tabloid, QPageSize::Ledger, QPageSize::Legal,
    QPageSize::Statement, QPageSize::Executive, QPageSize::A3, QPageSize::A4, QPageSize::A4Small,
    QPageSize::A5, QPageSize::B4, QPageSize::B5};

// Whole twips of a length in millimetres. The layout's rectangle in points is
// rounded to whole points, so millimetres are the closer measure.
float WholeTwips(double millimetres) { return static_cast<float>(std::lround(millimetres * 1440.0 / 25.4)); }

// A document is painted into a private PDF spool file and delivered only
// when it ends well: handed to the print queue, or kept as the PDF file
// printer's file. A stopped run, or one that drew nothing, removes the spool
// and nothing reaches the printer: a job once given to the print system
// could not be withdrawn.
class PrinterTarget : public PrintTargetPort {
 public:
  using Delivery = std::function<bool(const std::string& spool)>;

  // The spool takes the page, orientation and resolution of the printer.
  // Once delivered it has served (lp has sent a copy to the print system,
  // the PDF file printer has moved it away) and goes, as it goes on every
  // failure; only a spool that is itself the destination (a test's output
  // file) is kept when delivered.
  PrinterTarget(const QPrinter& printer, float width_twips, float height_twips, std::string spool,
                Delivery deliver, bool spool_is_destination)
      : spool_printer_(QPrinter::HighResolution),
        width_(width_twips),
        height_(height_twips),
        spool_(std::move(spool)),
        deliver_(std::move(deliver)),
        spool_is_destination_(spool_is_destination) {
    spool_printer_.setOutputFormat(QPrinter::PdfFormat);
    spool_printer_.setOutputFileName(ToQString(spool_));
    spool_printer_.setResolution(printer.resolution());
    spool_printer_.setPageLayout(printer.pageLayout());
    spool_printer_.setFullPage(true);
    spool_printer_.setCreator(QStringLiteral("Tolvarenne"));
  }

  bool Begin() {
    if (!painter_.begin(&spool_printer_)) {
      RemoveSpool();
      return false;
    }
    const float tpp = 1440.0f / static_cast<float>(spool_printer_.resolution());
    surface_ = std::make_unique<PainterSurface>(painter_, spool_printer_.width(), spool_printer_.height(), tpp, tpp);
    return true;
  }

  ~PrinterTarget() override {
    if (painter_.isActive()) Cancel();
  }

  float PageWidthTwips() const override { return width_; }
  float PageHeightTwips() const override { return height_; }
  float TwipsPerPixelX() const override { return surface_->TwipsPerPixelX(); }
  float TwipsPerPixelY() const override { return surface_->TwipsPerPixelY(); }
  DrawingSurface& Surface() override { return *surface_; }

  void StretchCopy(const DrawingSurface& source, const PixelRect& from, const PixelRect& to) override {
    if (from.Width <= 0 || from.Height <= 0 || to.Width <= 0 || to.Height <= 0) return;
    QRect source_rect;
    const QImage image = SourceImage(source, from, source_rect);
    surface_->DrawImage(image, QRect(to.Left, to.Top, to.Width, to.Height), source_rect);
  }

  bool NewPage() override { return spool_printer_.newPage(); }
  bool Save(const std::string&) override { return false; }
  bool End() override {
    const bool ended = painter_.end();
    const bool delivered = ended && deliver_(spool_);
    if (!delivered || !spool_is_destination_) RemoveSpool();
    return delivered;
  }
  void Cancel() override {
    if (painter_.isActive()) painter_.end();
    RemoveSpool();
  }

 private:
  void RemoveSpool() {
    std::error_code ignored;
    std::filesystem::remove(spool_, ignored);
  }

  QPrinter spool_printer_;
  float width_;
  float height_;
  std::string spool_;
  Delivery deliver_;
  bool spool_is_destination_;
  QPainter painter_;
  std::unique_ptr<PainterSurface> surface_;
};

// A fresh private file for a document's spool: in the instance work folder,
// else the system's temporary folder.
std::string NewSpoolFile() {
  std::string folder = MainState().InstanceTempFolder;
  if (folder.empty() || !std::filesystem::is_directory(folder)) folder = FromQString(QDir::tempPath());
  UniqueFile file(folder, "spool-", ".pdf");
  if (!file.Created()) return {};
  file.Keep();
  return file.Path();
}

}  // namespace

QPageSize::PageSizeId PaperSizeId(int code) {
  if (code < kFirstPaperCode || code > kLastPaperCode) return QPageSize::Custom;
  return kPaperIds[static_cast<std::size_t>(code - kFirstPaperCode)];
}

QtPrinterBackend::QtPrinterBackend() = default;

// The printers are asked for when printing first needs them: listing them
// (and making the default printer's object) asks the print system, which a
// start that never prints should not wait for. Without a print queue, or
// without a default one, the PDF file printer is current.
void QtPrinterBackend::Load() {
  if (printer_ != nullptr) return;
  printers_ = QPrinterInfo::availablePrinters();
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setFullPage(true);
  pdf_printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  pdf_printer_->setOutputFormat(QPrinter::PdfFormat);
  pdf_printer_->setFullPage(true);
  pdf_current_ = printers_.isEmpty() || printer_->printerName().isEmpty();
}

QPrinter& QtPrinterBackend::Printer() {
  Load();
  return pdf_current_ && !to_file_ ? *pdf_printer_ : *printer_;
}

const QList<QPrinterInfo>& QtPrinterBackend::Installed() {
  Load();
  return printers_;
}

QtPrinterBackend::~QtPrinterBackend() = default;

void QtPrinterBackend::SetOutputFile(const std::string& path) {
  Load();
  to_file_ = true;
  Printer().setOutputFormat(QPrinter::PdfFormat);
  Printer().setOutputFileName(ToQString(path));
  Printer().setFullPage(true);
}

// Writing to a file, the file is the one printer of the collection, named by
// its path, so that the print panel lists it and keeps it current. Else the
// print queues come first, then the PDF file printer.
int QtPrinterBackend::PrinterCount() { return to_file_ ? 1 : static_cast<int>(Installed().size()) + 1; }

std::string QtPrinterBackend::PrinterName(int index) {
  if (to_file_) return index == 0 ? FromQString(Printer().outputFileName()) : std::string();
  if (index == Installed().size()) return kPdfFilePrinterName;
  if (index < 0 || index > Installed().size()) return {};
  return FromQString(Installed().at(index).printerName());
}

std::string QtPrinterBackend::CurrentPrinterName() {
  if (to_file_) return FromQString(Printer().outputFileName());
  if (pdf_current_) return kPdfFilePrinterName;
  return FromQString(Printer().printerName());
}

void QtPrinterBackend::SelectPrinter(int index) {
  if (to_file_ || index < 0 || index > Installed().size()) return;
  pdf_current_ = index == Installed().size();
  if (pdf_current_) return;
  Printer().setPrinterName(Installed().at(index).printerName());
  Printer().setFullPage(true);
}

int QtPrinterBackend::PaperSize() {
  const QPageSize::PageSizeId id = Printer().pageLayout().pageSize().id();
  for (int code = kFirstPaperCode; code <= kLastPaperCode; ++code)
    if (PaperSizeId(code) == id) return code;
  return 0;
}

bool QtPrinterBackend::SetPaperSize(int code) {
  const QPageSize::PageSizeId id = PaperSizeId(code);
  if (id == QPageSize::Custom) return false;
  if (!to_file_ && !pdf_current_) {
    // A print queue takes only the sizes its driver lists; a PDF file any.
    const QList<QPageSize> sizes = QPrinterInfo(Printer()).supportedPageSizes();
    bool listed = false;
    for (const QPageSize& size : sizes) listed = listed || size.id() == id;
    if (!listed) return false;
  }
  return Printer().setPageSize(QPageSize(id));
}

int QtPrinterBackend::Orientation() {
  return Printer().pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

void QtPrinterBackend::SetOrientation(int orientation) {
  Printer().setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

float QtPrinterBackend::PageWidthTwips() {
  return WholeTwips(Printer().pageLayout().fullRect(QPageLayout::Millimeter).width());
}

float QtPrinterBackend::PageHeightTwips() {
  return WholeTwips(Printer().pageLayout().fullRect(QPageLayout::Millimeter).height());
}

float QtPrinterBackend::TwipsPerPixelX() { return 1440.0f / static_cast<float>(Printer().resolution()); }
float QtPrinterBackend::TwipsPerPixelY() { return 1440.0f / static_cast<float>(Printer().resolution()); }

std::unique_ptr<PrintTargetPort> QtPrinterBackend::OpenDocument() {
  QPrinter& printer = Printer();
  std::string spool;
  PrinterTarget::Delivery deliver;
  if (to_file_) {
    // The output file is the spool: kept when the document ends.
    spool = FromQString(printer.outputFileName());
    deliver = [](const std::string&) { return true; };
  } else if (pdf_current_) {
    spool = NewSpoolFile();
    deliver = [](const std::string& file) { return !KeepPrintedPdf(file).empty(); };
  } else {
    if (printer.printerName().isEmpty()) return nullptr;
    spool = NewSpoolFile();
    const std::string queue = FromQString(printer.printerName());
    const std::string media = FromQString(printer.pageLayout().pageSize().key());
    deliver = [queue, media](const std::string& file) { return DeliverToPrintQueue(queue, media, file); };
  }
  if (spool.empty()) return nullptr;
  auto target = std::make_unique<PrinterTarget>(printer, PageWidthTwips(), PageHeightTwips(), spool,
                                                std::move(deliver), to_file_);
  if (!target->Begin()) return nullptr;
  return target;
}
