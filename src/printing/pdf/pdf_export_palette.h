#pragma once
// The floss palette pages of an A4 or A3 export, rendered as page images on
// the export's page and read back by the document writer.
#include "model/pattern_model.h"
#include "printing/pdf/pdf_export_geometry.h"

// Builds the colour key list and, when it has entries, renders its pages
// as page images of PW x PH twips without page decorations. PageCounter is
// then the number of page images (0 without a key). False when the page
// target cannot be opened or closed or the run reports a PrintErrorState;
// no target is left open either way.
bool RenderExportPalettePages(const PatternModel& pattern, const PdfExportGeometry& geometry);

// The routine that draws the pages on the open target; tests replace it
// (nullptr restores the default).
using ExportPalettePagesRoutine = void (*)();
void SetExportPalettePagesRoutine(ExportPalettePagesRoutine routine);
