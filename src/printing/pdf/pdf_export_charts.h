#pragma once
// The chart images of an A4 or A3 export: the chart in colour, and for a
// cross-stitch chart the same chart again as white cells with a grid line
// after every cell, drawn off screen at the export's cell size and saved as
// the work bitmaps Prv3.bmp and Prv4.bmp.
#include <cstdint>
#include <string>

#include "model/pattern_model.h"
#include "printing/pdf/pdf_export_geometry.h"
#include "printing/pdf/pdf_export_settings.h"

// Whether the pattern gets the second, gridded chart (a cross-stitch chart,
// not a stitch or quilting design).
bool HasGriddedChart(const PatternModel& pattern);

// The pixel size of the chart image at the screen's resolution; false when
// it lies beyond the limits of an off-screen picture.
bool ChartImagePixels(const PdfExportGeometry& geometry, std::int64_t& width, std::int64_t& height);

// Forces the render settings through the guard, draws the images and saves
// them to the paths. False when no picture can be had, the drawing fails or
// a bitmap cannot be written; the forced values stay in the guard's care.
bool DrawExportChartImages(PatternModel& pattern, const PdfExportGeometry& geometry, PdfExportSettingsGuard& guard,
                           const std::string& colour_path, const std::string& gridded_path);
