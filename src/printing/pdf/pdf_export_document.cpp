/*
 * Writes a filled PdfExportDocument through one local PdfDocument: properties, fonts, all images,
 * then a page for each image. Images are registered under their names first, and the pages refer
 * to them by those names. ExportStage is moved on before each phase, and exceptions end here as
 * false, so the caller learns the place of a failure from the stage alone.
 */
#include "printing/pdf/pdf_export_document.h"

#include <exception>

#include "model/export_state.h"
#include "printing/pdf/pdf_document.h"
#include "printing/pdf/pdf_error.h"
#include "printing/pdf/pdf_images.h"
#include "printing/pdf/pdf_text.h"
#include "printing/pdf/pdf_values.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

constexpr float kTitleSize = 16;
constexpr float kLabelSize = 10;

// The alignments belong to the places: TitlePlace gives the middle of the baseline and LabelPlace
// its right end, so change them together.
void AddImagePage(PdfDocument& doc, const PdfExportGeometry& geometry, const PdfExportImage& image) {
  doc.BeginPage();
  const PdfPlace place = CentredImagePlace(geometry, image.WidthTwips, image.HeightTwips);
  pdf::DrawImg(doc, image.Name, place.X, place.Y, place.Width, place.Height);
  const PdfPlace title = TitlePlace(geometry);
  pdf::DrawText(doc, title.X, title.Y, doc.Title(), "Fnt2", kTitleSize, pdf::kAlignCentre, 0);
  const PdfPlace label = LabelPlace(geometry);
  pdf::DrawText(doc, label.X, label.Y, GetText(text_key::kPageLabel, std::to_string(doc.Pages())), "Fnt1",
                kLabelSize, pdf::kAlignRight, 0);
  doc.EndPage();
}

// With y measured upwards, the top-left corner lies at the page height, for example (0, 29.7) on a
// 21 x 29.7 cm page. The image's own twips are not used.
void AddRunPage(PdfDocument& doc, const PdfExportGeometry& geometry, const PdfExportImage& image) {
  doc.BeginPage();
  pdf::DrawImg(doc, image.Name, 0, geometry.PageHeightCm, geometry.PageWidthCm, geometry.PageHeightCm);
  doc.EndPage();
}

}  // namespace

bool WriteExportDocument(const PdfExportDocument& document) {
  ExportRunState& run = ExportRun();
  try {
    PdfDocument doc;
    doc.SetTitle(document.Title);
    doc.SetAuthor(document.Author);
    // Must come before the paper size, which is read in the current unit.
    doc.SetScaleMode(kPdfCentimetres);
    doc.SetMargin(0);
    // Landscape pages come from exchanged paper sides, never from turning.
    doc.SetOrientation(0);
    // ExportChartToPDF lets an invalid geometry through only for a print run without pages; the
    // paper then keeps the size PdfDocument started with.
    if (document.Geometry.Valid) {
      doc.SetPaperWidth(document.Geometry.PaperWidthCm());
      doc.SetPaperHeight(document.Geometry.PaperHeightCm());
    }

    run.ExportStage = kStageOpening;
    doc.InitPDFFile(document.Path);
    run.ExportStage = kStageWriting;
    pdf::LoadFont(doc, "Fnt1", "Arial", pdf::kFontRegular);
    pdf::LoadFont(doc, "Fnt2", "Arial", pdf::kFontBold);

    // A page naming an image the document lacks would be broken: an image
    // that cannot be read fails the export, as a document not written.
    for (const PdfExportImage& image : document.Images)
      if (!pdf::LoadImgFromBMPFile(doc, image.Name, image.Path, pdf::kImageColor)) return false;

    for (const PdfExportImage& image : document.Images) {
      if (document.Kind == kPdfExportPages)
        AddRunPage(doc, document.Geometry, image);
      else
        AddImagePage(doc, document.Geometry, image);
    }
    doc.ClosePDFFile();
    // Set only after closing has succeeded, so a failure in ClosePDFFile still reports
    // kStageWriting.
    run.ExportStage = kStageIdle;
    return true;
  } catch (const std::exception&) {
    return false;  // the stage reached says what failed; the writer left no file
  }
}
