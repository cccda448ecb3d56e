#include "platform/print/qt_printer_backend.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>

#include "base/home_account.h"
#include "base/replacement/unique_file.h"
#include "model/main_state.h"
#include "platform/print/painter_surface.h"
#include "platform/print/spool_file_device.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qt_text.h"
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
// could not be withdrawn. A spool that could not be written whole (a full
// work folder) is never delivered: a cut document would print pages short
// or keep a file no reader opens.
class PrinterTarget : public PrintTargetPort {
 public:
  using Delivery = std::function<bool(const std::string& spool)>;
  // Told of a spool that could not be made or written, with its folder and
  // the system's errno.
  using SpoolFailure = std::function<void(const std::string& work_folder, int error)>;

  // The spool takes the page, orientation and resolution of the printer,
  // drawn on from the paper's corner. Once delivered it has served (lp has
  // sent a copy to the print system, the PDF file printer has moved it
  // away) and goes, as it goes on every failure; only a spool that is itself
  // the destination (a test's output file) is kept when delivered.
  PrinterTarget(const QPrinter& printer, float width_twips, float height_twips, std::string spool,
                Delivery deliver, SpoolFailure spool_failed, bool spool_is_destination)
      : spool_file_(spool),
        writer_(&spool_file_),
        width_(width_twips),
        height_(height_twips),
        spool_(std::move(spool)),
        deliver_(std::move(deliver)),
        spool_failed_(std::move(spool_failed)),
        spool_is_destination_(spool_is_destination) {
    writer_.setResolution(printer.resolution());
    QPageLayout layout = printer.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    writer_.setPageLayout(layout);
    writer_.setCreator(QStringLiteral("Tolvarenne"));
  }

  bool Begin() {
    if (!spool_file_.OpenForWriting()) {
      TellSpoolFailed();
      RemoveSpool();
      return false;
    }
    if (!painter_.begin(&writer_)) {
      spool_file_.Finish();
      RemoveSpool();
      return false;
    }
    const float tpp = 1440.0f / static_cast<float>(writer_.resolution());
    surface_ = std::make_unique<PainterSurface>(painter_, writer_.width(), writer_.height(), tpp, tpp);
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

  // A spool that has failed stops the run at the next page, told at once,
  // so that the page routine that stops leaves the telling to it.
  bool NewPage() override {
    if (writer_.newPage() && spool_file_.Error() == 0) return true;
    if (spool_file_.Error() != 0) TellSpoolFailed();
    return false;
  }
  bool Save(const std::string&) override { return false; }
  bool End() override {
    const bool ended = painter_.end();
    const bool written = spool_file_.Finish() == 0;
    const bool delivered = ended && written && deliver_(spool_);
    if (!written) TellSpoolFailed();
    if (!delivered || !spool_is_destination_) RemoveSpool();
    return delivered;
  }
  // Whatever stopped the run, a spool that failed is why no document came.
  void Cancel() override {
    if (painter_.isActive()) painter_.end();
    if (spool_file_.Finish() != 0) TellSpoolFailed();
    RemoveSpool();
  }

 private:
  void TellSpoolFailed() {
    if (spool_failed_) spool_failed_(std::filesystem::path(spool_).parent_path().string(), spool_file_.Error());
  }
  void RemoveSpool() {
    std::error_code ignored;
    if (const ActingForPath acting(spool_); acting.Ok()) std::filesystem::remove(spool_, ignored);
  }

  SpoolFileDevice spool_file_;
  QPdfWriter writer_;
  float width_;
  float height_;
  std::string spool_;
  Delivery deliver_;
  SpoolFailure spool_failed_;
  bool spool_is_destination_;
  QPainter painter_;
  std::unique_ptr<PainterSurface> surface_;
};

// A fresh private file for a document's spool: in the instance work folder,
// else the system's temporary folder. A folder that takes no file (no
// inode left, no permission) is told as the spool's failure: "" then.
std::string NewSpoolFile(const PrinterTarget::SpoolFailure& spool_failed) {
  std::string folder = MainState().InstanceTempFolder;
  if (folder.empty() || !std::filesystem::is_directory(folder)) folder = FromQString(QDir::tempPath());
  UniqueFile file(folder, "spool-", ".pdf");
  if (!file.Created()) {
    if (spool_failed) spool_failed(folder, file.Error());
    return {};
  }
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
  PrinterTarget::SpoolFailure spool_failed;
  if (to_file_) {
    // The output file is the spool: kept when the document ends.
    spool = FromQString(printer.outputFileName());
    deliver = [](const std::string&) { return true; };
  } else if (pdf_current_) {
    deliver = [](const std::string& file) { return !KeepPrintedPdf(file).empty(); };
    spool_failed = [](const std::string& folder, int error) { NotePrintedPdfSpoolFailed(folder, error); };
    spool = NewSpoolFile(spool_failed);
  } else {
    if (printer.printerName().isEmpty()) return nullptr;
    const std::string queue = FromQString(printer.printerName());
    const std::string media = FromQString(printer.pageLayout().pageSize().key());
    deliver = [queue, media](const std::string& file) { return DeliverToPrintQueue(queue, media, file); };
    spool_failed = [queue](const std::string& folder, int error) { NotePrintQueueSpoolFailed(queue, folder, error); };
    spool = NewSpoolFile(spool_failed);
  }
  if (spool.empty()) return nullptr;
  auto target = std::make_unique<PrinterTarget>(printer, PageWidthTwips(), PageHeightTwips(), spool,
                                                std::move(deliver), std::move(spool_failed), to_file_);
  if (!target->Begin()) return nullptr;
  return target;
}
