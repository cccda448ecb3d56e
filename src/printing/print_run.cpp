#include "printing/print_run.h"

#include <exception>

#include "drawing/colour_key.h"
#include "formats/format_families.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/chart_pages.h"
#include "printing/notes_pages.h"
#include "printing/palette_pages.h"
#include "printing/pixel_boards.h"
#include "printing/pixel_boards_summary.h"
#include "printing/print_target.h"
#include "printing/printed_pdf_file.h"
#include "printing/printer_backend.h"
#include "printing/printer_lists.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace {

constexpr int kChartFlag = 0x01;
constexpr int kPaletteFlag = 0x02;
constexpr int kNotesFlag = 0x04;

bool running = false;

class RunningScope {
 public:
  RunningScope() { running = true; }
  ~RunningScope() { running = false; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;
};

// Runs one preparing step; a failure is skipped and the next step runs.
template <class Step>
void Try(Step step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

void PreparePrinter(const PrintRunRequest& request) {
  PrintPage().PaperSizeCode = static_cast<std::int16_t>(request.PaperSizeCode);
  PrinterBackend& printer = Printers();
  Try([] { SelectChosenPrinter(); });
  Try([&] { printer.SetPaperSize(request.PaperSizeCode); });
  Try([] { SelectChosenPrinter(); });
  Try([&] { printer.SetOrientation(request.Orientation); });
  Try([] { SelectChosenPrinter(); });
}

// The page routines in their order; false when the run stops.
bool OutputPages(const PrintRunRequest& request, bool palette_wanted, bool& content) {
  PrintPageState& page = PrintPage();
  const int flags = Setting().PrintFlags;
  const bool board = Pattern().LoadedFormatFamily == family::kPixelHobby;
  PixelBoardPrinting& hooks = PixelBoardHooks();
  if ((flags & kChartFlag) != 0) {
    if (board) {
      if (hooks.PrintBoardPages) hooks.PrintBoardPages(request.PreviewPicture);
    } else {
      PrintChartPages(request.PreviewPicture);
    }
    content = true;
    if (page.PrintErrorState != 0) return false;
    if (palette_wanted && !NewPrintPage()) return false;
  }
  ColorKey().ColorKeyBottom = 0;
  if (palette_wanted) {
    if (board) {
      if (hooks.PrintBoardSummary) hooks.PrintBoardSummary();
    } else {
      PrintFlossPalettePages();
    }
    content = true;
    if (page.PrintErrorState != 0) return false;
  }
  if (!board && (flags & kNotesFlag) != 0) {
    PrintNotesPages();
    content = true;
    if (page.PrintErrorState != 0) return false;
  }
  return true;
}

}  // namespace

bool PrintRunning() { return running; }

PixelBoardPrinting& PixelBoardHooks() {
  static PixelBoardPrinting hooks{[](const DrawingSurface*) { PrintPixelBoardPages(); },
                                  [] { PrintPixelBoardSummary(); }};
  return hooks;
}

PrintRunResult RunPrint(const PrintRunRequest& request) {
  PrintRunResult result;
  if (running) {
    result.Outcome = PrintRunOutcome::kRefused;
    return result;
  }
  RunningScope scope;
  TakePrintedPdfReport();  // an earlier run's, never shown, is not this one's
  PrintPageState& page = PrintPage();
  const int flags = Setting().PrintFlags;
  if ((flags & kChartFlag) != 0 && !request.PagesConfirmed && request.PageCount > kPagesWithoutQuestion &&
      AskQuestion(question_code::kPrintManyPages) != kAnswerYes) {
    result.Outcome = PrintRunOutcome::kDeclined;
    return result;
  }

  BuildLegendList(Pattern());
  page.PrintErrorState = 0;
  const bool palette_wanted = (flags & kPaletteFlag) != 0 && ColorKey().LegendCount() >= 1;

  PreparePrinter(request);
  page.PrintToPageImages = request.Preview;
  // A target that cannot be opened leaves the page routines to fail on it.
  Try([] { BeginPrintTarget(0, 0); });
  // A spool the work folder could not even begin is told by its own
  // message once the panel is back, not as a printer that would not open.
  if (PrintTarget() == nullptr && PrintedPdfReportNoted()) {
    result.Stopped = true;
    result.PrintedFile = TakePrintedPdfReport();
    return result;
  }
  page.PrintStitchesPerInch = static_cast<std::int16_t>(request.StitchesPerInch);
  page.PageCounter = 1;
  page.PrintErrorState = 0;

  bool content = false;
  bool ok = false;
  try {
    ok = OutputPages(request, palette_wanted, content);
    if (ok && content) ok = EndPrintTarget();
  } catch (const std::exception&) {
    ok = false;
  }
  // A stopped run, or one that printed nothing, leaves no half-sent or
  // blank document behind.
  if (!ok || !content) CancelPrintTarget();

  result.ContentOutput = content;
  result.Stopped = !ok;
  result.Pages = content ? page.PageCounter : 0;
  result.ErrorState = page.PrintErrorState;
  result.PrintedFile = TakePrintedPdfReport();
  return result;
}
