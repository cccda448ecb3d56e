#pragma once
// Where the archive tests on the Qt window begin: a folder of patterns
// beside the test's data, small charts and zips of them made by the real
// 7z, and the main window shown on that folder with Rose.uxs selected.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/model_builder.h"
#include "kit/run_program.h"
#include "mainwindow/archives.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/startup_fixture.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/message_port.h"
#include "services/settings.h"

class ArchiveWindowTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    WriteDmcTables();
    patterns_ = temp_.Path() / "patterns";
    std::filesystem::create_directories(patterns_);
  }
  // The answers and the archive tool are the program's, shared by the tests.
  void TearDown() override {
    SetMessagePort(nullptr);
    ArchiveTool() = ArchiveToolState{};
    StartupTest::TearDown();
  }

  // A chart of one stitch in one colour, as a UXS file of `mode`.
  static void WriteChart(const std::filesystem::path& file, int mode = 2) {
    const PatternModel chart = ModelBuilder().Chart(4, 3).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build();
    std::ofstream(file, std::ios::binary) << EncodeUxs(chart, mode);
  }
  static void Zip(const std::filesystem::path& archive, std::initializer_list<std::filesystem::path> members) {
    std::vector<std::string> arguments = {"7z", "a", "-bd", "-tzip", "--", archive.string()};
    for (const std::filesystem::path& member : members) arguments.push_back(member.string());
    const ProgramResult made = RunProgram(arguments);
    ASSERT_EQ(made.Status, 0) << made.Output;
  }

  std::filesystem::path patterns_;
};

// The main window, loaded, shown on a folder of patterns, archives opened
// from the file list, the versions column on, and Rose.uxs of the folder
// shown.

inline void ShowRoseBesideArchives(MainForm& main, MessagePort& answers, const std::filesystem::path& patterns) {
  SetMessagePort(&answers);
  Setting().Archives = 1;
  Setting().Versions = true;
  Setting().ScrollFx = 0;
  main.MoveWindow(0, 0, 14400, 9900);
  main.show();
  main.activateWindow();
  TurnEventLoop();
  ASSERT_TRUE(main.Browser().SetFolderListPath(patterns.string()));
  MainState().FileToSelect = "Rose.uxs";
  FolderChange(main.Browser());
  ASSERT_EQ(main.cD0Fil->currentItem()->text(), QStringLiteral("Rose.uxs"));
}
