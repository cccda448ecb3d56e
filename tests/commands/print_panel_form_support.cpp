/*
 * Drives the print panel in the real main window. SetUp resets the shared state and writes a chart
 * file, Start loads the window and selects a file, and Open then clicks the panel open. Snapshot
 * of the main window compares with the picture Start took, so Start has to come first.
 */
#include "kit/window_grabs.h"
#include "print_panel_form_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "commands/command_state.h"
#include "commands/forms/print_panel_form.h"
#include "commands/print_panel.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/layout_wait.h"
#include "kit/model_builder.h"
#include "mainwindow/main_layout_run.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "services/settings.h"

namespace fs = std::filesystem;

void PrintPanelWindowTest::SetUp() {
  StartupTest::SetUp();
  Commands() = CommandState{};
  LayoutRun() = LayoutRunState{};
  PrintPanel() = PrintPanelState{};
  PrintPage() = PrintPageState{};
  WriteDmcTables();
  patterns_ = temp_.Path() / "patterns";
  fs::create_directories(patterns_);
  WriteChart(patterns_ / "garden.uxs", 60, 40);
  SetPageImagePort(&page_images_);
  SetPictureSurfacePort(&pictures_);
}

void PrintPanelWindowTest::TearDown() {
  SetPictureSurfacePort(nullptr);
  SetPageImagePort(nullptr);
  PrintPanel() = PrintPanelState{};
  PrintPage() = PrintPageState{};
  Commands() = CommandState{};
  LayoutRun() = LayoutRunState{};
  Pattern() = PatternModel{};
  StartupTest::TearDown();
}

// Needs at least one colour, since the colour index is taken modulo their number.
void PrintPanelWindowTest::WriteChart(const fs::path& path, int width, int height, int colours) {
  ModelBuilder b;
  b.Chart(width, height);
  for (int c = 1; c <= colours; ++c) b.AddColor(c, "DMC", std::to_string(300 + c), Color{0x2A3050 * c});
  // Leaves every fifth cell along a row empty and changes colour in blocks 4 wide and 3 high. With
  // three colours, cell 4,3 gets 1 + (1 + 1) % 3 = colour 3.
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x)
      if ((x + y) % 5 != 0) b.Full(x, y, 1 + (x / 4 + y / 3) % colours);
  b.Back(2, 2, 2 * width - 2, 2 * height - 2, 1);
  std::ofstream(path, std::ios::binary) << EncodeUxs(b.Build(), 2);
}

// A failed ASSERT leaves only this helper; the calling test runs on unless it checks for the
// failure.
void PrintPanelWindowTest::Start(MainForm& main, int row) {
  main.FormLoad(Inputs());
  Setting().ScrollFx = 0;
  main.MoveWindow(0, 0, 14400, 9900);
  Pump();
  ASSERT_TRUE(WaitForTheLayout());
  // Taken before the folder is shown and any panel is opened.
  browsing_ = main.grab().toImage();
  main.ShowFolder(patterns_.string());
  main.cD0Fil->setCurrentRow(row);
  Pump();
}

void PrintPanelWindowTest::Open(MainForm& main, bool wide) {
  QTest::mouseClick(main.cBtn[9], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[5]->isVisible());
  if (wide) QTest::mouseClick(main.cSec[5], Qt::LeftButton);
  Pump();
}

PrintPanelForm& PrintPanelWindowTest::Panel(MainForm& main) { return *main.PrintForm; }

void PrintPanelWindowTest::Pump(int turns) { TurnEventLoop(turns); }

void PrintPanelWindowTest::ClearQuitRequest() {
  // The timer must be set before exec, which blocks: it ends the fresh loop on its first turn.
  // Entering a new loop is what drops an earlier quit request.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

void PrintPanelWindowTest::Snapshot(QWidget& window, const char* name, bool main_window) {
  CheckAndSaveGrab(window.grab().toImage(), name, main_window ? &browsing_ : nullptr);
}
