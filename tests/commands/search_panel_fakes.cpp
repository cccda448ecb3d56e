#include "search_panel_fakes.h"

#include <algorithm>
#include <fstream>

#include "mainwindow/search_commands.h"
#include "mainwindow/search_results.h"
#include "mainwindow/search_state.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace search_panel_test {

void SearchWindow::RunSearchCommand(int index) { RunSearchPanelCommand(*this, view, index); }

void SearchPanelTest::SetUp() {
  WindowControlsTest::SetUp();
  tree_ = temp_.Path() / "tree";
  std::filesystem::create_directories(tree_);
  std::filesystem::create_directories(temp_.Path() / "work");
  old_cwd_ = std::filesystem::current_path();
  std::filesystem::current_path(tree_);
  SetSettingsDefaults();
  // The settings' defaults keep sounds on: the fixture's recorder hears them.
  MainState().InstanceTempFolder = (temp_.Path() / "work").string();
  MainState().SearchReportsFolder = (temp_.Path() / "reports").string();
  SearchRun() = SearchState{};
  SearchPanel() = SearchPanelState{};
  // Today is the 15th of March 2025, at noon.
  SearchPanel().Clock = [] {
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 2 mean March 2025; the -1 lets mktime
    // work out daylight saving.
    std::tm day{};
    day.tm_year = 125;
    day.tm_mon = 2;
    day.tm_mday = 15;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    return std::mktime(&day);
  };
  SetMessagePort(&messages_);
}

void SearchPanelTest::TearDown() {
  // The port holds a pointer to a member of this fixture, so it is cleared before the fixture is
  // destroyed.
  SetMessagePort(nullptr);
  SearchEngineRunner() = nullptr;
  SearchRun() = SearchState{};
  SearchPanel() = SearchPanelState{};
  CatalogState().TypeLabelSeparator = " - ";
  std::filesystem::current_path(old_cwd_);
  WindowControlsTest::TearDown();
}

void SearchPanelTest::ScriptSearch(const std::vector<ScriptedHit>& hits) {
  // The hits are captured by copy because the runner is called after ScriptSearch has returned.
  SearchEngineRunner() = [hits](SearchWindowPort& port) {
    SearchState& state = SearchRun();
    state.Running = true;
    state.Results.Clear();
    state.Results[0].Path = MainState().SearchFolders[0];
    port.ShowProgressBox(true);
    port.ShowProgress(0.5);
    for (const ScriptedHit& hit : hits) {
      // A cancel requested while a progress step runs events stops before the next hit; the hits
      // already added are still shown below.
      if (state.CancelRequested) break;
      SearchResult result;
      result.Path = hit.Path;
      result.ArchivePath = hit.ArchivePath;
      result.FileDate = 1700000000;
      result.FileSize = 1234;
      result.Width = 80;
      result.Height = 60;
      result.Version = "v5";
      state.Results.Add(result);
      port.ShowProgress(0.75);
    }
    state.ReportColumnWidths = ComputeReportColumnWidths(state.Results);
    port.ShowResults(FillSearchResults(state.Results, Setting().SrcOrder, Setting().SrcGroup));
    if (state.ResultCount() > 0) port.SelectFirstResult();
    port.ShowProgressBox(false);
    state.Running = false;
    MainState().SearchRunning = false;
  };
}

std::string SearchPanelTest::Write(const std::string& relative, const std::string& bytes) {
  const std::filesystem::path path = tree_ / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

bool SearchPanelTest::HasMessage(int code) const {
  // Questions are stored as 1000 plus their code, so HasMessage(1005) looks for question 5.
  return std::find(messages_.codes.begin(), messages_.codes.end(), code) != messages_.codes.end();
}

}  // namespace search_panel_test
