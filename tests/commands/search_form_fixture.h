#pragma once
// The real main window with the search panel, offscreen: the program-wide
// state the search and its panel keep, reset around each test.
#include "commands/command_state.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/search_commands.h"
#include "mainwindow/search_panel.h"
#include "mainwindow/search_state.h"
#include "mainwindow/startup_fixture.h"
#include "model/pattern_model.h"

class SearchFormTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    SearchRun() = SearchState{};
    SearchPanel() = SearchPanelState{};
    WriteDmcTables();
  }
  void TearDown() override {
    SearchEngineRunner() = nullptr;
    SearchRun() = SearchState{};
    SearchPanel() = SearchPanelState{};
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    Pattern() = PatternModel{};
    StartupTest::TearDown();
  }
};
