#pragma once
// Where everything goes on the pages of a PDF export: page size by kind,
// orientation, cell size, chart image size and every place the writer gets,
// in 32-bit floats as the writer's centimetre unit expects them. Pure
// arithmetic; nothing here touches program-wide state.
#include <cstdint>

// Twips per centimetre (1440 / 2.54), the one factor between the two units.
inline constexpr float kTwipsPerCm = 566.92914f;
// The chart is drawn this far from the left and top of its image ...
inline constexpr float kChartFrameTwips = 144;
// ... and the image is this much larger than the cells in each direction
// (144 on the left and top, 159 on the right and bottom).
inline constexpr float kChartImageExtraTwips = 2 * kChartFrameTwips + 15;

// Kinds of export: the pages of the last print run, or the chart on one A4
// or A3 page followed by its palette pages.
inline constexpr std::int16_t kPdfExportPages = 0;
inline constexpr std::int16_t kPdfExportA4 = 1;
inline constexpr std::int16_t kPdfExportA3 = 2;

struct PdfExportGeometry {
  bool Valid = false;  // false: the kind has no page or the chart no cells
  float PageWidthCm = 0;  // W and H, before the orientation
  float PageHeightCm = 0;
  bool Landscape = false;
  float PaperWidthTwips = 0;  // PW and PH, the page as written
  float PaperHeightTwips = 0;
  float CellSize = 0;  // twips per cell (per 0.1 mm for a design)
  float ImageWidthTwips = 0;  // iw and ih, the chart image
  float ImageHeightTwips = 0;

  float PaperWidthCm() const { return PaperWidthTwips / kTwipsPerCm; }
  float PaperHeightCm() const { return PaperHeightTwips / kTwipsPerCm; }
};

// The page and chart of an export of the given kind. Kinds 1 and 2 need a
// chart of at least one cell each way; kind 0 takes the run's page size in
// twips (the chart size is not used) and needs it positive. Anything else
// gives Valid false.
PdfExportGeometry PdfExportLayout(std::int16_t kind, std::int32_t pattern_width, std::int32_t pattern_height,
                                  float run_page_width_twips = 0, float run_page_height_twips = 0);

// A rectangle or point as the writer takes it, in centimetres, y measured
// upwards from the bottom edge; (X, Y) of an image is its top-left corner.
struct PdfPlace {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
};

// An image of iw x ih twips centred on the page at its own size.
PdfPlace CentredImagePlace(const PdfExportGeometry& geometry, float image_width_twips, float image_height_twips);
// The middle of the title's baseline, 0.9 cm below the top edge.
PdfPlace TitlePlace(const PdfExportGeometry& geometry);
// The end of the page label's baseline, 1 cm left of the right edge and
// 0.75 cm above the bottom edge.
PdfPlace LabelPlace(const PdfExportGeometry& geometry);
// The pixel size of a picture of so many twips at the given twips per pixel
// (integer part of the quotient + 0.5).
std::int64_t PicturePixels(float twips, float twips_per_pixel);
