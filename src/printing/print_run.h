#pragma once
// A print run as the print and print preview commands drive it: the
// question about many pages, the legend, the printer with its paper and
// orientation, the target, the chart (or board) pages, the floss palette
// (or board summary) pages, the notes pages, and the closing of the target.
// What the command does around it (the progress label's place, the panel's
// selections put back, the preview window) stays with the command.
#include <functional>

#include "drawing/drawing_surface.h"
#include "printing/printed_pdf_file.h"

struct PrintRunRequest {
  bool Preview = false;  // page images for the preview instead of the printer
  int PaperSizeCode = 0;  // 1..13: the chosen paper entry's item data
  int Orientation = 1;  // 1 portrait, 2 landscape
  int PageCount = 0;  // of the chosen page-count entry
  int StitchesPerInch = 0;  // its density
  const DrawingSurface* PreviewPicture = nullptr;  // the chart pages' locator thumbnail
  // The caller asked about many pages already (before anything changed).
  bool PagesConfirmed = false;
};

enum class PrintRunOutcome {
  kRan,  // the run went through its steps (ContentOutput says whether pages came)
  kDeclined,  // No to the question about many pages: nothing changed
  kRefused,  // a run was already going on: nothing changed
};

struct PrintRunResult {
  PrintRunOutcome Outcome = PrintRunOutcome::kRan;
  bool ContentOutput = false;  // at least one page routine ran
  bool Stopped = false;  // a failure stopped the run; the target was dropped
  int Pages = 0;  // the pages of the run (PageCounter), 0 without content
  int ErrorState = 0;  // PrintErrorState after the run
  // What the PDF file printer has to tell of the run's document, for the
  // caller to show once it has given the panel back.
  PrintedPdfReport PrintedFile;
};

// Charts of more pages than this ask before printing.
inline constexpr int kPagesWithoutQuestion = 9;

// Runs the print or the print preview. A run that stops (a page routine's
// non-zero PrintErrorState, a failure of the printer) drops the target: the
// printer's pages, spooled privately, are thrown away unsent; page images
// written so far stay. When no page routine ran the unused target is dropped
// too, so nothing is printed, not even a blank sheet.
PrintRunResult RunPrint(const PrintRunRequest& request);

// True while a run is going on: the run lets the event loop turn between
// pages, and Quit, the exports and the print commands may refuse meanwhile.
bool PrintRunning();

// The two routines of PixelHobby boards (family 26), which take the chart
// pages' and the palette pages' places; boards get no notes pages. They do
// nothing until the board printing installs them; they report a failure
// that is to stop the run through PrintErrorState.
struct PixelBoardPrinting {
  std::function<void(const DrawingSurface* preview)> PrintBoardPages;
  std::function<void()> PrintBoardSummary;
};
PixelBoardPrinting& PixelBoardHooks();
