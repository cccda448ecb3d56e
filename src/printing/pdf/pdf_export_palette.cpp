/*
 * Renders the colour key as page images by running a replaceable drawing routine on a print target
 * of the export's paper size. The outcome travels through shared print state: PageCounter tells
 * the document step how many images to add, and PrintErrorState tells whether the routine failed.
 */
#include "printing/pdf/pdf_export_palette.h"

#include "drawing/colour_key.h"
#include "model/print_state.h"
#include "printing/palette_pages.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"
#include "printing/print_window_port.h"
#include "services/settings.h"

namespace {

constexpr ExportPalettePagesRoutine kDefaultPalettePages = &PrintFlossPalettePages;

ExportPalettePagesRoutine& Routine() {
  static ExportPalettePagesRoutine routine = kDefaultPalettePages;
  return routine;
}

}  // namespace

void SetExportPalettePagesRoutine(ExportPalettePagesRoutine routine) {
  Routine() = routine != nullptr ? routine : kDefaultPalettePages;
}

bool RenderExportPalettePages(const PatternModel& pattern, const PdfExportGeometry& geometry) {
  PrintPageState& page = PrintPage();
  BuildLegendList(pattern);
  // Cleared before the early return, so a chart without a key adds no images from an earlier run.
  page.PageCounter = 0;
  if (ColorKey().LegendCount() <= 0) return true;
  const ExportPalettePagesRoutine routine = Routine();

  page.PrintToPageImages = true;
  page.PageCounter = 1;
  page.PrintErrorState = 0;
  Settings& s = Setting();
  // Nothing here puts these three back; the caller's guard must already have been forced.
  s.PrMargin = 2;
  s.PrExtMrg = 0;
  s.PrintFlags = 0x100;  // no page decorations
  SetupPrintMargins();
  if (!BeginPrintTarget(geometry.PaperWidthTwips, geometry.PaperHeightTwips)) {
    CancelPrintTarget();
    return false;
  }
  try {
    routine();
  } catch (...) {
    CancelPrintTarget();
    PrintWindow().ShowPrintStatus("");
    throw;
  }
  // The routine returns nothing, so this state, zeroed above, is its only failure signal besides
  // an exception.
  const bool failed = page.PrintErrorState != 0;
  bool closed = true;
  if (failed)
    CancelPrintTarget();
  else
    closed = EndPrintTarget();
  PrintWindow().ShowPrintStatus("");
  return !failed && closed;
}
