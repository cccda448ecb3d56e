/*
 * Writes a PDF file from start to end: InitPDFFile, a BeginPage and EndPage pair for each page,
 * then ClosePDFFile. The object service holds the file, the object numbers and the state that
 * keeps this order. Objects 1 to 4 are fixed: document information, catalogue, page tree and
 * shared resources. The first two are written at the start, the others at the end, when pages,
 * fonts and images are known. Title, author and creator version must therefore be set before
 * InitPDFFile, while the page boxes use the paper size and margin as they stand at the close.
 */
#include "printing/pdf/pdf_document.h"

#include <cstdio>

#include "base/day_and_version.h"
#include "model/format_catalog.h"
#include "printing/pdf/pdf_forms.h"
#include "printing/pdf/pdf_values.h"
#include "services/update_check.h"

namespace {
struct PaperEntry {
  float Width;
  float Height;
};
// In points, indexed by paper codes 0 to 3; 612 x 792 is 8.5 x 11 inches at 72 points an inch.
// These are not the codes of the print panel's paper list.
constexpr PaperEntry kPaperTable[] = {{595.2f, 842.0f}, {842.0f, 1190.5f}, {612.0f, 792.0f}, {612.0f, 864.0f}};

constexpr std::string_view kProducerNotice = "needlework pattern viewer and converter";

// Dictionary entries written in one line are separated by a lone CR.
std::string Joined(std::initializer_list<std::string_view> segments) {
  std::string text;
  bool first = true;
  for (const std::string_view s : segments) {
    if (!first) text += '\r';
    text += s;
    first = false;
  }
  return text;
}

// The generation is 0 for every object, matching the 00000 in the cross-reference entries.
std::string Reference(std::int32_t number) { return std::to_string(number) + " 0 R"; }
}  // namespace

PdfDocument::PdfDocument() : CreatorVersion(kRunningVersion) {}

void PdfDocument::SetMargin(float value) {
  objects_.Run([&] {
    // The given number and then its value in points are checked before the setup is changed.
    PdfObjectService::RequireFinite({value});
    const float points = objects_.ToPoints(value);
    RequireWritable(points);
    objects_.Setup.MarginPt = points;
  });
}

void PdfDocument::SetPaperWidth(float value) {
  objects_.Run([&] {
    PdfObjectService::RequireFinite({value});
    const float points = objects_.ToPoints(value);
    RequireWritable(points);
    // A width set by hand belongs to no table row, so the code is moved outside 0 to 3; the height
    // stays as it was.
    objects_.Setup.PaperSizeCode = 255;
    objects_.Setup.PaperWidthPt = points;
  });
}

void PdfDocument::SetPaperHeight(float value) {
  objects_.Run([&] {
    PdfObjectService::RequireFinite({value});
    const float points = objects_.ToPoints(value);
    RequireWritable(points);
    objects_.Setup.PaperSizeCode = 255;
    objects_.Setup.PaperHeightPt = points;
  });
}

float PdfDocument::PaperWidth() const { return objects_.ToUnits(objects_.Setup.PaperWidthPt); }
float PdfDocument::PaperHeight() const { return objects_.ToUnits(objects_.Setup.PaperHeightPt); }

void PdfDocument::SetScaleMode(std::int32_t mode) {
  objects_.Run([&] { objects_.Setup.ScaleModeCode = mode; });
}

void PdfDocument::SetPaperSize(std::int32_t code) {
  objects_.Run([&] {
    objects_.Setup.PaperSizeCode = code;
    // Any other code is stored but leaves width and height unchanged.
    if (code >= 0 && code <= 3) {
      objects_.Setup.PaperWidthPt = kPaperTable[code].Width;
      objects_.Setup.PaperHeightPt = kPaperTable[code].Height;
    }
  });
}

void PdfDocument::SetOrientation(std::int32_t orientation) {
  objects_.Run([&] { objects_.Setup.OrientationCode = orientation; });
}

void PdfDocument::SetTitle(std::string title) {
  objects_.Run([&] { title_ = std::move(title); });
}

void PdfDocument::SetAuthor(std::string author) {
  objects_.Run([&] { author_ = std::move(author); });
}

std::string PdfDocument::InfoDictionary() const {
  const std::string creator = std::string(catalog_detail::kOwnProduct) + " version " + FormatVersionNumber(CreatorVersion);
  const std::string producer = std::string(catalog_detail::kOwnProduct) + " - " + std::string(kProducerNotice);
  const std::string title = "/Title " + PdfInfoString(title_);
  const std::string author = "/Author " + PdfInfoString(author_);
  const std::string creator_entry = "/Creator  (" + EscapePdfText(creator) + ")";
  const std::string producer_entry = "/Producer (" + EscapePdfText(producer) + ")";
  const std::string date = "/CreationDate (" + FormatPdfDate(Clock()) + ")";
  return Joined({"<<", title, author, creator_entry, producer_entry, date, ">>"});
}

void PdfDocument::InitPDFFile(const std::string& path) {
  objects_.Run([&] {
    if (objects_.State() != PdfState::kNew) PdfObjectService::Refuse("the document was started before");
    if (path.empty()) PdfObjectService::Refuse("no file name was given");
    // Built before the file is created, so a failure here leaves no file begun.
    const std::string info = InfoDictionary();
    objects_.CreateFile(path);
    objects_.SetState(PdfState::kOpen);
    objects_.WriteLine("%PDF-1.3");
    objects_.OpenObject(1);
    objects_.WriteLine(info);
    objects_.CloseObject();
    objects_.OpenObject(2);
    objects_.WriteLine(Joined({"<<", "/Type /Catalog", "/Pages 3 0 R", "/PageLayout /OneColumn",
                               "/PageMode /UseThumbs", "/Lang (en) ",
                               "/ViewerPreferences << /HideToolbar false /FitWindow true "
                               "/DisplayDocTitle true /HideWindowUI false >>",
                               ">>"}));
    objects_.CloseObject();
    objects_.ReserveObjects(4);  // the page tree and the resources, written at the end
  });
}

std::int32_t PdfDocument::BeginPage() {
  return objects_.Run([&] {
    objects_.RequireOutsideStreams("a page begun");
    const std::int32_t page = objects_.OpenObject();
    // The references count on the numbers given next: the stream must get page + 1 and its length
    // page + 2, so no other object may be opened in between. If nothing else came before it, the
    // first page is 5, its stream 6 and the length 7.
    objects_.WriteLine(Joined({"<<", "/Type /Page", "/Parent 3 0 R", "/Contents " + Reference(page + 1), ">>"}));
    objects_.CloseObject();
    page_kids_ += Reference(page) + " ";
    objects_.OpenObject();
    // The length is a reference because it is known only once the stream has ended.
    objects_.WriteLine("<< /Length " + Reference(page + 2) + " >>\rstream");
    ++objects_.PageCount;
    objects_.BeginStream(PdfState::kInPage);
    pdf::DrawPageObjects(*this);
    // Drops the text state left by the page objects or an earlier page, so each page's own text
    // starts from the defaults.
    objects_.Text = PdfTextState{};
    return objects_.PageCount;
  });
}

void PdfDocument::EndPage() {
  objects_.Run([&] {
    if (objects_.State() != PdfState::kInPage) PdfObjectService::Refuse("a page ended that was not begun");
    objects_.EndStream();
  });
}

void PdfDocument::ClosePDFFile() {
  objects_.Run([&] {
    objects_.RequireOutsideStreams("the document closed");
    const PdfPageSetup& s = objects_.Setup;
    // Numbers first: one that cannot be written fails before the file grows.
    const std::string width = objects_.Number(s.PaperWidthPt);
    const std::string height = objects_.Number(s.PaperHeightPt);
    const std::string margin = objects_.Number(s.MarginPt);
    // The crop box is the paper less the margin on all four sides: 595.2 x 842 with a margin of 36
    // gives 36 36 559.2 806.
    const std::string crop_right = objects_.Number(s.PaperWidthPt - s.MarginPt);
    const std::string crop_top = objects_.Number(s.PaperHeightPt - s.MarginPt);

    std::string resources = "<<\r";
    // An empty font list leaves the whole entry out; images and forms are handled the same way
    // below.
    if (!objects_.FontEntries().empty()) resources += "/Font <<\r" + objects_.FontEntries() + ">>\r";
    resources += "/ProcSet [/PDF /Text";
    if (!objects_.ImageEntries().empty()) resources += " /ImageB /ImageC /ImageI";
    resources += " ]\r";
    if (!objects_.ImageEntries().empty() || !objects_.FormEntries().empty())
      resources += "/XObject <<\r" + objects_.ImageEntries() + "\r" + objects_.FormEntries() + ">>\r";
    resources += ">>";
    const std::int32_t resources_number = objects_.OpenObject(4);
    objects_.WriteLine(resources);
    objects_.CloseObject();

    objects_.OpenObject(3);
    std::string tree = "<<\r/Type /Pages\r/Count " + std::to_string(objects_.PageCount) + "\r/MediaBox [0 0 " + width +
                       " " + height + "]\r/CropBox [" + margin + " " + margin + " " + crop_right + " " + crop_top +
                       "]\r";
    // Set on the page tree, so the pages inherit it; the boxes keep their unrotated width and
    // height.
    if (s.OrientationCode == 1) tree += "/Rotate 90";
    tree += "\r/Kids [" + page_kids_ + " ]\r/Resources " + Reference(resources_number) + "\r>>";
    objects_.WriteLine(tree);
    objects_.CloseObject();

    // Taken before the table is written, since startxref must give the position of its first byte.
    const std::int64_t xref = objects_.Position();
    // Entry 0 is the head of the free list and no real object, so the count is the last object
    // number plus one.
    std::string table = "xref\r\n0 " + std::to_string(objects_.LastObjectNumber() + 1) + "\r\n0000000000 65535 f\r\n";
    for (const std::int64_t offset : objects_.ObjectOffsets()) {
      if (offset < 0) PdfObjectService::Refuse("an object was numbered but not written");
      char entry[32];
      // Each entry must be exactly 20 bytes, because readers find entry n by its position: 10
      // digits, blank, 5 digits, blank, letter, CR and LF.
      std::snprintf(entry, sizeof entry, "%010lld 00000 n\r\n", static_cast<long long>(offset));
      table += entry;
    }
    objects_.WriteBytes(table);
    objects_.WriteLine(Joined({"trailer", "<<", "/Size " + std::to_string(objects_.LastObjectNumber() + 1),
                               "/Info 1 0 R", "/Root 2 0 R", ">>"}));
    objects_.WriteLine("startxref\r" + std::to_string(xref));
    objects_.WriteLine("%%EOF\r");
    objects_.CommitFile();
    objects_.SetState(PdfState::kClosed);
  });
}
