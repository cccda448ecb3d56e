#include "printing/pdf/pdf_export.h"

#include <exception>
#include <filesystem>
#include <string>

#include "base/path_helpers.h"
#include "base/replacement/replacing_file_writer.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "printing/pdf/pdf_export_charts.h"
#include "printing/pdf/pdf_export_document.h"
#include "printing/pdf/pdf_export_palette.h"
#include "printing/pdf/pdf_export_settings.h"
#include "printing/print_target.h"
#include "printing/print_window_port.h"

namespace {

std::string ImageName(int number) { return "Img" + std::to_string(number); }

std::string DocumentTitle(const PatternModel& pattern) {
  if (!pattern.PatternTitle.empty()) return pattern.PatternTitle;
  return SplitPath(kSplitFileName, MainState().CurrentPatternPath);
}

// The page images of the last run (kind 0) or of the palette run, as image
// numbers first + 1 onwards, each filling the page.
void AddPageImages(PdfExportDocument& document, int first) {
  const int pages = PrintPage().PageCounter;
  for (int i = 1; i <= pages; ++i)
    document.Images.push_back({ImageName(first + i), PageImagePath(i), document.Geometry.PaperWidthTwips,
                               document.Geometry.PaperHeightTwips});
}

bool ExportChartPages(PatternModel& pattern, PdfExportDocument& document, PdfExportSettingsGuard& guard) {
  ExportRunState& run = ExportRun();
  const PdfExportGeometry& geometry = document.Geometry;
  const auto& work = MainState().PreviewLayerPaths;
  run.ExportStage = kStageSavingPicture;
  ClearReplacingWriteError();
  if (!DrawExportChartImages(pattern, geometry, guard, work[2], work[3])) {
    // A picture the work folder could not take is no shortage of memory:
    // the folder and the system's reason are told.
    run.ExportSystemError = LastReplacingWriteError();
    if (run.ExportSystemError != 0) run.ExportWorkFolder = std::filesystem::path(work[2]).parent_path().string();
    return false;
  }
  if (!RenderExportPalettePages(pattern, geometry)) {
    // The palette pages showed their own failure message.
    if (PrintPage().PrintErrorState != 0) run.ExportStage = kStageReported;
    return false;
  }
  // The user's settings are back before the document is written.
  guard.Restore();
  document.Images.push_back({ImageName(1), work[2], geometry.ImageWidthTwips, geometry.ImageHeightTwips});
  if (HasGriddedChart(pattern))
    document.Images.push_back({ImageName(2), work[3], geometry.ImageWidthTwips, geometry.ImageHeightTwips});
  AddPageImages(document, static_cast<int>(document.Images.size()));
  return WriteExportDocument(document);
}

}  // namespace

bool ExportChartToPDF(PatternModel& pattern, std::int16_t kind) {
  ExportRunState& run = ExportRun();
  const PrintPageState& page = PrintPage();
  PdfExportDocument document;
  document.Kind = kind;
  document.Path = run.ExportOutputPath;
  run.ExportWorkFolder.clear();
  // Refusals come before any file is made or setting changed.
  run.ExportStage = kStageOpening;
  if (kind < kPdfExportPages || kind > kPdfExportA3 || document.Path.empty()) return false;
  if (kind == kPdfExportPages) {
    document.Geometry = PdfExportLayout(kind, 0, 0, page.PageWidthTwips, page.PageHeightTwips);
    // A run without pages needs no page size.
    if (!document.Geometry.Valid && page.PageCounter > 0) return false;
  } else {
    document.Geometry = PdfExportLayout(kind, pattern.PatternWidth, pattern.PatternHeight);
    std::int64_t width = 0;
    std::int64_t height = 0;
    run.ExportStage = kStageSavingPicture;
    if (!document.Geometry.Valid || !ChartImagePixels(document.Geometry, width, height)) return false;
  }
  document.Title = DocumentTitle(pattern);
  document.Author = pattern.PatternAuthor;

  // Holds the busy pointer to the end; for a chart export also the forced
  // settings, which it restores on every exit.
  PdfExportSettingsGuard guard(pattern);
  bool written = false;
  try {
    if (kind == kPdfExportPages) {
      AddPageImages(document, 0);
      written = WriteExportDocument(document);
    } else {
      written = ExportChartPages(pattern, document, guard);
    }
  } catch (const std::exception&) {
    written = false;  // the stage reached says what failed
  }
  if (written) PrintWindow().PumpEvents();
  return written;
}
