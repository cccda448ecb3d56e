#pragma once
// The PDF export: the loaded chart on one A4 (kind 1) or A3 (kind 2) page,
// for a cross-stitch chart again as a gridded chart, then its floss palette
// pages; or (kind 0) the page images of the last print run, one per page.
// The document goes to ExportRun().ExportOutputPath.
#include <cstdint>

#include "model/pattern_model.h"
#include "printing/pdf/pdf_export_geometry.h"

// True when the document is complete. On failure ExportRun().ExportStage
// holds where it failed (kStageOpening: no document could be started, or
// the request was refused; kStageWriting: writing it, a page image that
// cannot be read included; kStageSavingPicture: a chart picture could not
// be drawn or saved (when the work folder refused it, ExportSystemError and
// ExportWorkFolder say why and where), or no page picture could be had for
// the palette pages;
// kStageReported: the palette pages failed and said so themselves), no
// document is left at the path and an older file there stays
// whole. A kind outside 0-2, or a chart without cells, is refused before any
// file is made or setting changed. The render and print settings the export
// forces are back as they were on every exit.
bool ExportChartToPDF(PatternModel& pattern, std::int16_t kind);
