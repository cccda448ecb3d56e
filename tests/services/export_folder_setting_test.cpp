// An export folder setting that names no folder ("NaN", a relative path,
// nothing) counts as a folder that has gone: it is named in message 6, the
// default folder takes its place, and the settings file never keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/recording_message_port.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/export_folder.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/settings_file.h"

namespace fs = std::filesystem;

namespace {

class ExportFolderSettingTest : public testing::Test {
 protected:
  void SetUp() override {
    SetMessagePort(&messages_);
    MainState().ExportsFolder = (temp_.Path() / "Tolvarenne Exports").string();
    MainState().SettingsFilePath = temp_.File("Tolvarenne.cfg");
    // Started from a folder where each relative name is a real folder.
    old_folder_ = fs::current_path();
    fs::current_path(temp_.Path());
    for (const char* name : {"NaN", "patterns", "Tolvarenne Exports"}) fs::create_directories(temp_.Path() / name);
  }
  void TearDown() override {
    fs::current_path(old_folder_);
    SetMessagePort(nullptr);
    MainState() = MainWindowState{};
    Setting() = Settings{};
  }
  TempFolder temp_;
  fs::path old_folder_;
  RecordingMessagePort messages_;
};

TEST_F(ExportFolderSettingTest, ASettingThatNamesNoFolderIsNamedAndGivesWayToTheDefault) {
  for (const std::string& setting :
       std::vector<std::string>{"NaN", "patterns", "./patterns", "Tolvarenne Exports", "", "~/out"}) {
    messages_ = RecordingMessagePort{};
    Setting().ExportTo = setting;
    EXPECT_FALSE(NamesAnExportFolder(setting)) << setting;
    EXPECT_EQ(SettleExportFolder(), ExportFolderCheck::kReplaced) << setting;
    EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kExportFolderMissing}) << setting;
    EXPECT_EQ(messages_.export_folders, std::vector<std::string>{setting});
    EXPECT_EQ(Setting().ExportTo, MainState().ExportsFolder);
  }
  EXPECT_TRUE(NamesAnExportFolder(temp_.Path().string()));
}

TEST_F(ExportFolderSettingTest, TheSettingsFileDoesNotKeepIt) {
  const std::string gone = (temp_.Path() / "gone").string();
  const struct {
    std::string setting;
    std::string written;
  } cases[] = {
      {"NaN", MainState().ExportsFolder},
      {"patterns/out", MainState().ExportsFolder},
      {"", MainState().ExportsFolder},
      // A folder the user chose stays chosen while it is away (a drive not
      // plugged in): the panel names it when it opens.
      {gone, gone},
      {temp_.Path().string(), temp_.Path().string()},
  };
  for (const auto& c : cases) {
    SetSettingsDefaults();
    Setting().ExportTo = c.setting;
    ASSERT_TRUE(SaveSettings());
    const std::string text = ReadWholeFile(MainState().SettingsFilePath);
    EXPECT_NE(text.find("\r\nExportTo=\"" + c.written + "\"\r\n"), std::string::npos) << c.setting;
    SetSettingsDefaults();
    Setting().ExportTo = "unset";
    LoadSettings();
    EXPECT_EQ(Setting().ExportTo, c.written) << c.setting;
  }
  EXPECT_TRUE(messages_.codes.empty());
}

}  // namespace
