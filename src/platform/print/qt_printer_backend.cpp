#include "platform/print/qt_printer_backend.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <array>
#include <cmath>

#include "platform/print/painter_surface.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qt_text.h"
#include "printing/paper_sizes.h"

namespace {

// Codes 1..13 in order; 12 and 13 are ISO B4 and B5, as their texts say.
constexpr std::array<QPageSize::PageSizeId, kLastPaperCode> kPaperIds = {
    QPageSize::Letter, QPageSize::LetterSmall, QPageSize::Tabloid, QPageSize::Ledger, QPageSize::Legal,
    QPageSize::Statement, QPageSize::Executive, QPageSize::A3, QPageSize::A4, QPageSize::A4Small,
    QPageSize::A5, QPageSize::B4, QPageSize::B5};

// Whole twips of a length in millimetres. The layout's rectangle in points is
// rounded to whole points, so millimetres are the closer measure.
float WholeTwips(double millimetres) { return static_cast<float>(std::lround(millimetres * 1440.0 / 25.4)); }

class PrinterTarget : public PrintTargetPort {
 public:
  // A document going to a file names it, so that a cancelled one leaves none.
  PrinterTarget(QPrinter& printer, float width_twips, float height_twips, QString output_file)
      : printer_(printer), width_(width_twips), height_(height_twips), output_file_(std::move(output_file)) {}

  bool Begin() {
    if (!painter_.begin(&printer_)) return false;
    const float tpp = 1440.0f / static_cast<float>(printer_.resolution());
    surface_ = std::make_unique<PainterSurface>(painter_, printer_.width(), printer_.height(), tpp, tpp);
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

  bool NewPage() override { return printer_.newPage(); }
  bool Save(const std::string&) override { return false; }
  bool End() override { return painter_.end(); }
  void Cancel() override {
    // Qt's PDF and CUPS engines cannot abort: ending the painter completes
    // the document, which for a file is then removed.
    const bool aborted = printer_.abort();
    if (painter_.isActive()) painter_.end();
    if (!aborted && !output_file_.isEmpty()) QFile::remove(output_file_);
  }

 private:
  QPrinter& printer_;
  float width_;
  float height_;
  QString output_file_;
  QPainter painter_;
  std::unique_ptr<PainterSurface> surface_;
};

}  // namespace

QPageSize::PageSizeId PaperSizeId(int code) {
  if (code < kFirstPaperCode || code > kLastPaperCode) return QPageSize::Custom;
  return kPaperIds[static_cast<std::size_t>(code - kFirstPaperCode)];
}

QtPrinterBackend::QtPrinterBackend() = default;

// The printers are asked for when printing first needs them: listing them
// (and making the default printer's object) asks the print system, which a
// start that never prints should not wait for.
void QtPrinterBackend::Load() {
  if (printer_ != nullptr) return;
  printers_ = QPrinterInfo::availablePrinters();
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setFullPage(true);
}

QPrinter& QtPrinterBackend::Printer() {
  Load();
  return *printer_;
}

const QList<QPrinterInfo>& QtPrinterBackend::Installed() {
  Load();
  return printers_;
}

QtPrinterBackend::~QtPrinterBackend() = default;

void QtPrinterBackend::SetOutputFile(const std::string& path) {
  Printer().setOutputFormat(QPrinter::PdfFormat);
  Printer().setOutputFileName(ToQString(path));
  Printer().setFullPage(true);
  to_file_ = true;
}

// Writing to a file, the file is the one printer of the collection, named by
// its path, so that the print panel lists it and keeps it current.
int QtPrinterBackend::PrinterCount() { return to_file_ ? 1 : static_cast<int>(Installed().size()); }

std::string QtPrinterBackend::PrinterName(int index) {
  if (to_file_) return index == 0 ? FromQString(Printer().outputFileName()) : std::string();
  if (index < 0 || index >= Installed().size()) return {};
  return FromQString(Installed().at(index).printerName());
}

std::string QtPrinterBackend::CurrentPrinterName() {
  return FromQString(to_file_ ? Printer().outputFileName() : Printer().printerName());
}

void QtPrinterBackend::SelectPrinter(int index) {
  if (to_file_ || index < 0 || index >= Installed().size()) return;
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
  if (!to_file_) {
    // A printer takes only the sizes its driver lists.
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
  if (!to_file_ && Printer().printerName().isEmpty()) return nullptr;
  auto target = std::make_unique<PrinterTarget>(Printer(), PageWidthTwips(), PageHeightTwips(),
                                                to_file_ ? Printer().outputFileName() : QString());
  if (!target->Begin()) return nullptr;
  return target;
}
