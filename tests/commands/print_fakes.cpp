/*
 * Records what the print panel logic does to the fake view, window and message port as short text
 * entries in one shared log, so that tests can check the order of events across all three. The
 * fixture installs the ports, builds two printers and a small chart before each test, and puts the
 * shared state back afterwards. Tests compare the entries word for word, so a changed wording here
 * breaks them.
 */
#include "print_fakes.h"

#include <algorithm>
#include <fstream>

#include "drawing/colour_key.h"
#include "model/main_state.h"
#include "services/language_texts.h"

std::string PrintListName(PrintList list) {
  switch (list) {
    case PrintList::kPrinter: return "printer";
    case PrintList::kPaperSize: return "paper";
    case PrintList::kOrientation: return "orientation";
    case PrintList::kDensity: return "density";
    case PrintList::kMinimum: return "minimum";
    case PrintList::kPageCount: return "pages";
    case PrintList::kMargin: return "margin";
    case PrintList::kNotebook: return "notebook";
  }
  return "?";
}

// A refill drops the selection to -1, so the panel logic has to select an entry again; until then
// SelectedText is empty.
void FakePrintView::SetListEntries(PrintList list, const std::vector<PlainListEntry>& entries) {
  List(list).entries = entries;
  List(list).selected = -1;
  log_.push_back("fill " + PrintListName(list));
}

// The index is stored unchecked; one past the end throws only when SelectedText looks it up.
void FakePrintView::SelectListEntry(PrintList list, int index) {
  List(list).selected = index;
  log_.push_back("select " + PrintListName(list) + " " + std::to_string(index));
}

void FakePrintView::SetBoxChecked(int index, bool checked) {
  ticked.at(static_cast<std::size_t>(index)) = checked;
  log_.push_back("tick " + std::to_string(index) + (checked ? " on" : " off"));
}

void FakePrintView::PlaceStatusBeside(int button) {
  status_beside = button;
  log_.push_back("status beside " + std::to_string(button));
}

void FakePrintView::SetStatusText(const std::string& text) {
  status = text;
  log_.push_back("status '" + text + "'");
}

void FakePrintView::SetPanelEnabled(bool enabled) {
  panel_enabled = enabled;
  log_.push_back(enabled ? "panel on" : "panel off");
}

int LoggingMessages::ShowMessage(int code, ControlHandle) {
  log_.push_back("message " + std::to_string(code));
  return 0;
}

int LoggingMessages::AskQuestion(int code, ControlHandle) {
  log_.push_back("question " + std::to_string(code));
  const auto found = answers.find(code);
  return found == answers.end() ? kAnswerNo : found->second;
}

int PrintPanelWindow::ShowPrintPreview() {
  log_.push_back("preview");
  // Read before the hook runs, because the hook may set the answer for a later preview. Read
  // afterwards, a Yes meant for this preview would be lost.
  const int answer = preview_answer;
  if (on_preview) on_preview();
  return answer;
}

void PrintPanelTest::SetUp() {
  PrintingTest::SetUp();
  // Copied before the chart below replaces the shared pattern; TearDown puts it back.
  saved_pattern_ = Pattern();
  Languages().LanguageTexts =
      ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
  SetMessagePort(&messages_);
  SetPrintWindowPort(&turns_);
  SetPageImagePort(&page_images_);
  SetPictureSurfacePort(&pictures_);
  PrintPanel() = PrintPanelState{};
  MainState().OutputTarget = 0;
  MainState().CurrentPatternPath = "/patterns/rose.uxs";
  Setting().PrintFlags = 1;
  Setting().PrMargin = 4;
  // Two A4 printers at 600 dpi; the second takes Letter and A3 too.
  AddA4Printer("Office");
  AddA4Printer("Studio").PaperCodes = {1, 8, 9};
  printers_.Current = 0;
  Pattern() = ChartWithColours(3, 95, 40);
  Pattern().FabricCountX = 14;
  Pattern().PatternInfoText = "Some notes";
}

void PrintPanelTest::TearDown() {
  // These ports point at members of the fixture, so they are cleared before it is destroyed.
  SetPictureSurfacePort(nullptr);
  SetPageImagePort(nullptr);
  SetMessagePort(nullptr);
  PrintPanel() = PrintPanelState{};
  ColorKey() = ColorKeyState{};
  Pattern() = saved_pattern_;
  PrintingTest::TearDown();
}

void PrintPanelTest::WriteMargins(const std::string& lines) {
  // Binary mode keeps the line ends as the test wrote them. The temporary stream closes at the end
  // of the statement, so the file is complete when the caller reads it.
  std::ofstream(folder_.Path() / "Margins.txt", std::ios::binary) << lines;
}

// Takes the first match after the previous one, which is enough to find any ordered match.
// Stepping past each match means that an entry expected twice must be logged twice. An empty list
// holds.
bool PrintPanelTest::InOrder(const Log& expected) const {
  auto at = log_.begin();
  for (const std::string& entry : expected) {
    at = std::find(at, log_.end(), entry);
    if (at == log_.end()) return false;
    ++at;
  }
  return true;
}
