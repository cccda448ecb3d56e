#pragma once
// The document of a PDF export: fonts, every image loaded before the first
// page, then one page per image. Chart pages carry the image centred at its
// own size with the title and a page label; pages of a print run carry
// their page image over the whole page and no text.
#include <cstdint>
#include <string>
#include <vector>

#include "printing/pdf/pdf_export_geometry.h"

struct PdfExportImage {
  std::string Name;  // "Img" and its number
  std::string Path;  // a Windows bitmap file
  float WidthTwips = 0;  // its size on a chart page
  float HeightTwips = 0;
};

struct PdfExportDocument {
  std::int16_t Kind = 0;
  PdfExportGeometry Geometry;
  std::string Path;
  std::string Title;
  std::string Author;
  std::vector<PdfExportImage> Images;
};

// Writes the document; true when it is complete at its path. On failure
// ExportRun().ExportStage tells where (kStageOpening: the file could not be
// started, kStageSavingPicture: an image could not be read, kStageWriting:
// anything after), no file is left at the path and an older one stays whole.
bool WriteExportDocument(const PdfExportDocument& document);
