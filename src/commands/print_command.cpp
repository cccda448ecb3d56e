#include "commands/print_command.h"

#include <cstddef>

#include "commands/command_dispatch.h"
#include "commands/command_window.h"
#include "commands/print_content.h"
#include "commands/print_panel.h"
#include "commands/print_panel_view.h"
#include "formats/format_families.h"
#include "model/pattern_model.h"
#include "printing/print_run.h"
#include "printing/printed_pdf_file.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace {

std::size_t At(PrintList list) { return static_cast<std::size_t>(list); }

// The item data of a list's chosen entry; 0 without one.
int ChosenItemData(PrintList list) {
  const PrintPanelState& panel = PrintPanel();
  const int chosen = panel.Selected[At(list)];
  const auto& entries = panel.Entries[At(list)];
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= entries.size()) return 0;
  return entries[static_cast<std::size_t>(chosen)].ItemData;
}

const PageCountListEntry* ChosenPageCount() {
  const PrintPanelState& panel = PrintPanel();
  const int chosen = panel.Selected[At(PrintList::kPageCount)];
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= panel.PageCounts.size()) return nullptr;
  return &panel.PageCounts[static_cast<std::size_t>(chosen)];
}

// Holds the panel still while the run lets the event loop turn.
class PanelHeld {
 public:
  explicit PanelHeld(PrintPanelView& view) : view_(view) { view_.SetPanelEnabled(false); }
  ~PanelHeld() { view_.SetPanelEnabled(true); }
  PanelHeld(const PanelHeld&) = delete;
  PanelHeld& operator=(const PanelHeld&) = delete;

 private:
  PrintPanelView& view_;
};

}  // namespace

void RunPrintCommand(CommandWindow& window, PrintPanelView& view, int index) {
  PrintPanelState& panel = PrintPanel();
  const bool chart = (Setting().PrintFlags & kPrintChart) != 0;
  const bool board = Pattern().LoadedFormatFamily == family::kPixelHobby;
  const PageCountListEntry* pages = ChosenPageCount();
  // No density fits the page: there is no chart to print at any.
  if (chart && !board && pages == nullptr) return;
  const int page_count = pages != nullptr ? pages->Pages : 0;
  if (chart && page_count > kPagesWithoutQuestion) {
    const int answer = AskQuestion(question_code::kPrintManyPages);
    window.MovePointerToButton(index);
    if (answer != kAnswerYes) return;
  }
  view.PlaceStatusBeside(index);

  const int paper = panel.Selected[At(PrintList::kPaperSize)];
  const int orientation = panel.Selected[At(PrintList::kOrientation)];
  const int page_choice = panel.Selected[At(PrintList::kPageCount)];
  PrintRunRequest request;
  request.Preview = index == kPrintPreviewButton;
  request.PaperSizeCode = ChosenItemData(PrintList::kPaperSize);
  request.Orientation = orientation + 1;
  request.PageCount = page_count;
  request.StitchesPerInch = pages != nullptr ? pages->Density : 0;
  // The run works from its own copy of the preview: its progress and its
  // questions turn the event loop, across which the window's may change.
  const std::unique_ptr<DrawingSurface> preview = window.PreviewPictureCopy();
  request.PreviewPicture = preview.get();
  request.PagesConfirmed = true;
  PrintRunResult result;
  {
    PanelHeld held(view);
    result = RunPrint(request);
  }
  // The controls the run held dimmed are lit at once, before the keys move.
  KeepControlsWithTheRuns();
  if (result.Outcome != PrintRunOutcome::kRan) return;

  // The panel shows the printer as it is now, then the choices made before.
  view.SetStatusText("");
  PrintListClick(window, view, PrintList::kPrinter, panel.Selected[At(PrintList::kPrinter)]);
  SelectPrintList(window, view, PrintList::kPaperSize, paper);
  SelectPrintList(window, view, PrintList::kOrientation, orientation);
  SelectPrintList(window, view, PrintList::kPageCount, page_choice);
  // The PDF file printer's word on its file comes once the panel is back.
  ShowPrintedPdfReport(result.PrintedFile);

  // A preview of nothing (only an empty palette was asked for) is not shown.
  if (request.Preview && result.ContentOutput) {
    if (window.ShowPrintPreview() == kAnswerYes) {
      window.MovePointerToButton(kStartPrintingButton);
      window.RefreshMainWindow();
      RunPrintCommand(window, view, kStartPrintingButton);
      return;
    }
  }
  window.PointAtButtonKeysToFileList(index);
}
