/*
 * Starts and stops a pattern search from the panel's buttons and writes the report on what it
 * found. StartSearch takes over typed criteria, marks the search as running, hands a
 * PanelSearchWindow to the engine and then restores the panel; it does not return until the engine
 * does. Meanwhile the progress calls let events in, so a second click re-enters StartSearch, which
 * then only asks for the stop. Found rows live in the shared SearchPanel() state, from which both
 * the list clicks and the report take them.
 */
#include "mainwindow/search_commands.h"

#include "base/utf8_characters.h"
#include "commands/command_window.h"
#include "commands/command_dispatch.h"
#include "mainwindow/search_archives.h"
#include "mainwindow/search_panel.h"
#include "mainwindow/search_results.h"
#include "mainwindow/search_state.h"
#include "mainwindow/search_walk.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;

constexpr int kSearchStartButton = 13;
constexpr int kReportButton = 15;
constexpr int kHelpButton = 16;

// What the search asks of the window, on the panel: the progress bar (where
// pending events run, so a second click on Start search lands there) and
// the found-files list, whose rows the panel keeps whole.
class PanelSearchWindow final : public SearchWindowPort {
 public:
  explicit PanelSearchWindow(SearchPanelView& view) : view_(view) {}
  void ShowProgressBox(bool visible) override { view_.ShowProgressBar(visible); }
  void ShowProgress(double fraction) override {
    view_.SetProgress(fraction);
    view_.ProcessEvents();
  }
  // The rows are stored before they are shown because SearchResultClick looks a row up in
  // SearchPanel().Rows. The earlier selection is dropped, as its row number belongs to the old
  // list.
  void ShowResults(const std::vector<SearchRow>& rows) override {
    SearchPanel().Rows = rows;
    SearchPanel().SelectedRow = -1;
    view_.ShowResultRows(rows);
  }
  void SelectFirstResult() override {
    view_.SetResultsEnabled(true);
    SearchResultClick(view_, 0);
  }

 private:
  SearchPanelView& view_;
};

// The lower-case text of a list's entry.
std::string EntryText(SearchList list, int index) {
  // Year 0 leaves the year list empty, which does not matter for the lists the report asks for. An
  // index outside the list gives an empty text.
  const std::vector<std::string> texts = SearchListTexts(list, 0);
  if (index < 0 || index >= static_cast<int>(texts.size())) return std::string();
  std::string lower;
  for (std::string_view c : SplitCharacters(texts[static_cast<std::size_t>(index)])) lower += LowerCharacter(c);
  return lower;
}

// Two states carry the flag and must change together; StartSearch itself tests the one in
// MainState().
void SetRunning(bool running) {
  MainState().SearchRunning = running;
  SearchRun().Running = running;
}

void StartSearch(CommandWindow& window, SearchPanelView& view) {
  MainWindowState& main = MainState();
  SearchState& search = SearchRun();
  if (main.SearchRunning) {
    // The second click: the running search stops at its next check.
    search.CancelRequested = true;
    view.SetButtonEnabled(kSearchStartButton, false);
    return;
  }
  // Typed text must reach the settings first, since SearchFilterMalformed reads the filter from
  // there.
  TakeTypedCriteria(view);
  // A free pattern that cannot match anything is refused, not searched.
  if (SearchFilterMalformed()) {
    ShowMessage(message_code::kNameFilterHelp);
    view.PointAt(SearchControl::kFilterBox);
    return;
  }
  window.SetButtonCaption(kSearchStartButton, GetText(tk::kStopSearchCaption));
  SetRunning(true);
  // The criteria are dimmed before the search first lets events in.
  KeepControlsWithTheRuns();
  window.SetButtonVisible(kReportButton, false);
  view.SetLabelCaption(2, GetText(tk::kFoundFilesLabel));
  view.SetLabelEnabled(2, false);
  view.SetResultsEnabled(false);
  window.SetPanelWide(-6);

  PanelSearchWindow port(view);
  if (const auto& runner = SearchEngineRunner()) {
    runner(port);
  } else {
    RunPatternSearch(port, ArchiveToolSearchArchives());
  }
  SetRunning(false);
  // The controls the search held dimmed are lit at once.
  KeepControlsWithTheRuns();

  // A stopped search may still have found files; those are counted and shown like a full result.
  main.SearchResultCount = search.ResultCount();
  view.SetLabelEnabled(2, main.SearchResultCount > 0);
  if (main.SearchResultCount > 0) {
    view.SetLabelCaption(2, GetText(tk::kFoundFilesCount, " " + std::to_string(main.SearchResultCount)));
    main.SearchResultsShown = true;
  } else {
    view.SetLabelCaption(2, GetText(tk::kFoundFilesLabel));
    // A stopped search did not look everywhere: it says only that it was
    // stopped (below), however Stop was pressed.
    if (!search.CancelRequested) {
      ShowMessage(message_code::kNothingFound);
      window.MovePointerToButton(kSearchStartButton);
    }
  }
  window.SetButtonCaption(kSearchStartButton, GetText(tk::kStartSearchCaption));
  if (search.CancelRequested) {
    ShowMessage(message_code::kSearchStopped);
    // The second click disabled this button, so it has to be lit again for the next search.
    view.SetButtonEnabled(kSearchStartButton, true);
    window.MovePointerToButton(kSearchStartButton);
  }
  // Cleared last, because the lines above still tell a stopped search by it, and left set it would
  // make the archive tool's cancel test end the next run at once.
  search.CancelRequested = false;
}

void Report(CommandWindow& window, SearchPanelView& view) {
  if (AskQuestion(question_code::kSearchReport) != kAnswerYes) {
    window.MovePointerToButton(kReportButton);
    return;
  }
  SearchReportInputs inputs;
  inputs.State = &SearchRun();
  inputs.Order = Setting().SrcOrder;
  inputs.Group = Setting().SrcGroup;
  inputs.Quick = Setting().SrcQuick;
  inputs.Criteria = BuildSearchReportCriteria();
  SearchPanel().ReportCriteria = inputs.Criteria;
  // The rows come from the panel, so the report is handed them as the found-files list holds them
  // now, after any change of order or grouping.
  WriteSearchReport(SearchPanel().Rows, inputs, SearchPanelNow(), view.ReportViewer());
}

}  // namespace

std::function<void(SearchWindowPort&)>& SearchEngineRunner() {
  static std::function<void(SearchWindowPort&)> runner;
  return runner;
}

std::string BuildSearchReportCriteria() {
  const Settings& s = Setting();
  std::string block;
  if (!s.SrcQuick) {
    block += " " + GetText(tk::kOrientationLabel) + ": " + EntryText(SearchList::kOrientation, s.SrcPtOri);
    block += "\r\n " + GetText(tk::kSizeLabel) + ": " + EntryText(SearchList::kSize, s.SearchSizeCriterion[0]);
    // Class 5 is the custom size, so its two bounds follow: a criterion of 5, 60, 120 adds ": 60 ~
    // 120".
    if (s.SearchSizeCriterion[0] == 5) {
      block += ": " + std::to_string(s.SearchSizeCriterion[1]) + " ~ " + std::to_string(s.SearchSizeCriterion[2]);
    }
  }
  block += "\r\n " + GetText(tk::kFileNameLabel) + ": " + EntryText(SearchList::kName, s.SrcFiNam);
  if (s.SrcFiNam != 0) block += ": " + s.SrcFiFlt;
  const int mode = s.SearchDateCriterion[0];
  block += "\r\n " + GetText(tk::kFileDateLabel) + ": " + EntryText(SearchList::kDateMode, mode) + " ";
  // Modes 1 to 3 name a month and a year, the later modes a year alone: month 3 of 2015 gives
  // "3/2015" in mode 2 and "2015" in mode 4. Mode 0 adds neither.
  if (mode >= 1 && mode <= 3) block += std::to_string(s.SearchDateCriterion[1]) + "/";
  if (mode != 0) block += std::to_string(s.SearchDateCriterion[2]);
  return block;
}

void RunSearchPanelCommand(CommandWindow& window, SearchPanelView& view, int index) {
  switch (index) {
    case kSearchStartButton: StartSearch(window, view); break;
    case kReportButton: Report(window, view); break;
    case kHelpButton:
      ShowMessage(message_code::kNameFilterHelp);
      window.MovePointerToButton(kHelpButton);
      break;
    default: break;
  }
}
