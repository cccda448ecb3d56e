/*
 * Works out the page, cell and image sizes of an export in twips and turns them into centimetre
 * places for the writer. PdfExportLayout fills the geometry that the place functions then read, so
 * its Valid flag has to be checked first. PicturePixels stands apart and converts a twips length
 * to whole pixels.
 */
#include "printing/pdf/pdf_export_geometry.h"

#include <cmath>

#include "base/value_helpers.h"

namespace {

constexpr float kMarginCm = 1;

// Gives the upright page in centimetres. For a print run the last test also refuses NaN, infinite,
// zero and negative sizes.
bool PageSizeOfKind(std::int16_t kind, float run_width, float run_height, float& w, float& h) {
  switch (kind) {
    case kPdfExportA4: w = 21.0f; h = 29.7f; return true;
    case kPdfExportA3: w = 29.7f; h = 42.0f; return true;
    case kPdfExportPages:
      w = run_width / kTwipsPerCm;
      h = run_height / kTwipsPerCm;
      return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
    default: return false;
  }
}

}  // namespace

PdfExportGeometry PdfExportLayout(std::int16_t kind, std::int32_t pattern_width, std::int32_t pattern_height,
                                  float run_page_width_twips, float run_page_height_twips) {
  PdfExportGeometry g;
  float w = 0;
  float h = 0;
  if (!PageSizeOfKind(kind, run_page_width_twips, run_page_height_twips, w, h)) return g;
  g.PageWidthCm = w;
  g.PageHeightCm = h;
  // Returns before the chart size is looked at, so CellSize and the image sizes stay 0 for a print
  // run.
  if (kind == kPdfExportPages) {
    // The run's own page, never turned.
    g.PaperWidthTwips = w * kTwipsPerCm;
    g.PaperHeightTwips = h * kTwipsPerCm;
    g.Valid = true;
    return g;
  }
  if (pattern_width < 1 || pattern_height < 1) return g;

  const float usable_width = (w - 2 * kMarginCm) * kTwipsPerCm;
  const float usable_height = (h - 2 * kMarginCm) * kTwipsPerCm;
  // A chart wider than high lies on a landscape page: its width then runs
  // along the portrait page's height.
  g.Landscape = pattern_width > pattern_height;
  g.PaperWidthTwips = (g.Landscape ? h : w) * kTwipsPerCm;
  g.PaperHeightTwips = (g.Landscape ? w : h) * kTwipsPerCm;
  const float along_width = g.Landscape ? usable_height : usable_width;
  const float along_height = g.Landscape ? usable_width : usable_height;
  // The smaller quotient lets the chart fit both ways. A 100 x 200 chart on A4 has 10771.7 x
  // 15703.9 usable twips; less 303 each, that allows 104.7 across and 77.0 down, so cells are 77.0
  // twips and the image fills the usable height.
  g.CellSize = MinOf((along_width - kChartImageExtraTwips) / static_cast<float>(pattern_width),
                     (along_height - kChartImageExtraTwips) / static_cast<float>(pattern_height));
  g.ImageWidthTwips = static_cast<float>(pattern_width) * g.CellSize + kChartImageExtraTwips;
  g.ImageHeightTwips = static_cast<float>(pattern_height) * g.CellSize + kChartImageExtraTwips;
  g.Valid = std::isfinite(g.CellSize) && g.CellSize > 0;
  return g;
}

// Y is the image's top edge, hence the plus sign: a 10 cm high image on 29.7 cm paper gets 19.85,
// leaving 9.85 cm above and below.
PdfPlace CentredImagePlace(const PdfExportGeometry& g, float image_width_twips, float image_height_twips) {
  PdfPlace place;
  place.X = (g.PaperWidthTwips - image_width_twips) / 2 / kTwipsPerCm;
  place.Y = (g.PaperHeightTwips + image_height_twips) / 2 / kTwipsPerCm;
  place.Width = image_width_twips / kTwipsPerCm;
  place.Height = image_height_twips / kTwipsPerCm;
  return place;
}

PdfPlace TitlePlace(const PdfExportGeometry& g) {
  PdfPlace place;
  place.X = g.PaperWidthTwips / 2 / kTwipsPerCm;
  place.Y = (g.PaperHeightTwips - 0.9f * kTwipsPerCm) / kTwipsPerCm;
  return place;
}

PdfPlace LabelPlace(const PdfExportGeometry& g) {
  PdfPlace place;
  place.X = (g.PaperWidthTwips - kMarginCm * kTwipsPerCm) / kTwipsPerCm;
  place.Y = 0.75f;
  return place;
}

// Rounds to the nearest pixel: 100 twips at 15 per pixel is 6.67, so 7. A result that is not
// finite, negative or above 1e12 becomes 0, which ChartImagePixels refuses.
std::int64_t PicturePixels(float twips, float twips_per_pixel) {
  const double pixels = std::floor(static_cast<double>(twips) / static_cast<double>(twips_per_pixel) + 0.5);
  if (!std::isfinite(pixels) || pixels < 0 || pixels > 1e12) return 0;
  return static_cast<std::int64_t>(pixels);
}
