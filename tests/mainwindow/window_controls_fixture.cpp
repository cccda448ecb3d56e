/*
 * Puts the program-wide state into a known condition for each window control test and clears most
 * of it again afterwards. SetUp first replaces the shared states with fresh ones and only then
 * fills in texts, sounds, a printer and window measurements, because a later reset would wipe
 * those values. The fake sound player and printer backend are members of the fixture, and the
 * program reaches them through the ports set here.
 */
#include "window_controls_fixture.h"

#include <fstream>

#include "commands/command_state.h"
#include "drawing/chart_drawing.h"
#include "drawing/sewing_state.h"
#include "mainwindow/main_layout_run.h"
#include "printing/printer_backend.h"
#include "printing/printer_lists.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/update_check.h"
#include "services/window_effects.h"

void WindowControlsTest::SetUp() {
  MainState() = MainWindowState{};
  Setting() = Settings{};
  Commands() = CommandState{};
  LayoutRun() = LayoutRunState{};
  WindowEffects() = WindowEffectsState{};
  ChartDrawing().PreviewDrawing = false;
  Sewing().SewingRunning = false;
  UpdateCheck().SilentUpdateCheck = false;
  // Binary mode hands the parser the bytes as stored, with no line-end translation.
  std::ifstream english(SourceFolder() / "resources" / "Languages" / "English.lng", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(english)), std::istreambuf_iterator<char>());
  Languages().LanguageTexts = ParseLanguageFile(bytes);
  // A click sound to hear.
  MainState().SoundsFolder = temp_.Path().string();
  std::ofstream(temp_.Path() / "Tolvarenne1.wav") << "RIFF";
  std::ofstream(temp_.Path() / "Tolvarenne3.wav") << "RIFF";
  Setting().PlaySnds = true;
  Setting().ShwHKeys = true;
  SetSoundPort(&sounds_);
  printers_.Printers.push_back(FakePrinter{"Office"});
  SetPrinterBackend(&printers_);
  // A window at its design size.
  LayoutInputs& in = window_.inputs;
  in.Width = 9480;
  in.Height = 6690;
  in.Left = 600;
  in.Top = 450;
  in.WorkArea = {0, 0, 28800, 16200};
  in.ScreenWidth = 28800;
  in.ScreenHeight = 16200;
  in.ClientWidth = 9360;
  in.ClientHeight = 6150;
  // The minimum equals the window's own size, so the window starts exactly at its lower limit.
  MainState().MinWindowWidth = 9480;
  MainState().MinWindowHeight = 6690;
}

void WindowControlsTest::TearDown() {
  // Both ports point at members that are destroyed after TearDown, so they must be cleared here or
  // they would dangle.
  SetSoundPort(nullptr);
  SetPrinterBackend(nullptr);
  PrinterList() = PlainList{};
  Languages() = LanguageTextState{};
  MainState() = MainWindowState{};
  Setting() = Settings{};
  Commands() = CommandState{};
  LayoutRun() = LayoutRunState{};
  WindowEffects() = WindowEffectsState{};
}
