#pragma once
// A settings file in a private folder, a desktop the tests control, and the
// settings reset to their defaults around each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/desktop_port.h"
#include "services/settings.h"

class FakeDesktop : public DesktopPort {
 public:
  LongRect area{0, 0, 28800, 16200};
  std::int32_t screen_width = 28800;
  std::int32_t screen_height = 16200;
  bool maximized = false;
  WindowBounds bounds{1200, 900, 9600, 7200};

  LongRect WorkAreaTwips() override { return area; }
  std::int32_t ScreenWidthTwips() override { return screen_width; }
  std::int32_t ScreenHeightTwips() override { return screen_height; }
  bool MainWindowMaximized() override { return maximized; }
  WindowBounds MainWindowBounds() override { return bounds; }
};

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDesktopPort(&desktop_);
    MainWindowState& main = MainState();
    main.DataFolder = folder_.Path().string();
    main.SettingsFilePath = folder_.File("Tolvarenne.cfg");
    main.SamplesFolder = "/opt/samples";
    main.ExportsFolder = "/home/u/exports";
    main.MinWindowWidth = 9600;
    main.MinWindowHeight = 7200;
    main.PreviousFolder.clear();
    SetSettingsDefaults();
  }
  void TearDown() override { SetDesktopPort(nullptr); }

  std::string SettingsPath() const { return MainState().SettingsFilePath; }
  // Writes a settings file of these lines (CR LF ended) after the head line.
  void WriteSettingsFile(const std::vector<std::string>& lines) const;
  // Writes the lines, resets the settings to their defaults and reads the file.
  void Load(const std::vector<std::string>& lines) const;
  std::vector<std::string> FileLines() const;

  TempFolder folder_;
  FakeDesktop desktop_;
};
