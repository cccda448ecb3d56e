#pragma once
// The main window with its export panel, over a folder of patterns and an
// export folder, each test starting from clean command, layout and panel
// state and leaving none behind.
#include <filesystem>

#include "commands/command_state.h"
#include "commands/export_panel.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/startup_fixture.h"
#include "model/export_state.h"
#include "model/pattern_model.h"

class ExportPanelWindowTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    ExportPanel() = ExportPanelState{};
    WriteDmcTables();
    patterns_ = temp_.Path() / "patterns";
    out_ = temp_.Path() / "out";
    std::filesystem::create_directories(patterns_);
    std::filesystem::create_directories(out_);
  }
  void TearDown() override {
    ExportPanel() = ExportPanelState{};
    ExportRun() = ExportRunState{};
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    Pattern() = PatternModel{};
    StartupTest::TearDown();
  }

  std::filesystem::path patterns_;
  std::filesystem::path out_;
};
