// The export folder made usable: the default one is made silently, a chosen
// one that has gone is reported and gives way to the default one.
#include "services/export_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/recording_message_port.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/message_catalog.h"
#include "services/settings.h"

namespace {

namespace fs = std::filesystem;

// The default folder is named inside the temporary folder but not created, so a test can tell
// whether the call made it. Messages go to a recorder instead of a window.
class ExportFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    SetMessagePort(&messages_);
    MainState().ExportsFolder = (temp_.Path() / "Tolvarenne Exports").string();
  }
  void TearDown() override {
    // The recorder belongs to the fixture, so the global pointer must not outlive it.
    SetMessagePort(nullptr);
    MainState() = MainWindowState{};
    Setting() = Settings{};
  }
  TempFolder temp_;
  RecordingMessagePort messages_;
};

TEST_F(ExportFolderTest, AnExistingFolderStays) {
  Setting().ExportTo = temp_.Path().string();
  EXPECT_EQ(SettleExportFolder(), ExportFolderCheck::kPresent);
  EXPECT_EQ(Setting().ExportTo, temp_.Path().string());
  EXPECT_TRUE(messages_.codes.empty());
  // A chosen folder that is present leaves no reason to create the default one.
  EXPECT_FALSE(fs::exists(MainState().ExportsFolder));
}

TEST_F(ExportFolderTest, TheDefaultFolderIsMadeWithoutAWord) {
  // The closing slash checks that the default folder is recognised in either spelling; the setting
  // then keeps the slash it had.
  Setting().ExportTo = MainState().ExportsFolder + "/";
  EXPECT_EQ(SettleExportFolder(), ExportFolderCheck::kMade);
  EXPECT_TRUE(fs::is_directory(MainState().ExportsFolder));
  EXPECT_EQ(Setting().ExportTo, MainState().ExportsFolder + "/");
  EXPECT_TRUE(messages_.codes.empty());
}

TEST_F(ExportFolderTest, AChosenFolderThatHasGoneIsReportedAndReplaced) {
  Setting().ExportTo = (temp_.Path() / "gone").string();
  EXPECT_EQ(SettleExportFolder(), ExportFolderCheck::kReplaced);
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kExportFolderMissing});
  EXPECT_EQ(Setting().ExportTo, MainState().ExportsFolder);
  EXPECT_TRUE(fs::is_directory(MainState().ExportsFolder));
  // The missing folder is not created again; only the default one is.
  EXPECT_FALSE(fs::exists(temp_.Path() / "gone"));
}

// A default folder that cannot be made (its parent is a file) is reported.
TEST_F(ExportFolderTest, ADefaultFolderThatCannotBeMadeIsReported) {
  // No folder can be made below a plain file, whoever runs the test. The outcome is the same
  // kReplaced and message as for a chosen folder, although the setting already named the default.
  std::ofstream(temp_.Path() / "file") << "not a folder";
  MainState().ExportsFolder = (temp_.Path() / "file" / "Tolvarenne Exports").string();
  Setting().ExportTo = MainState().ExportsFolder;
  EXPECT_EQ(SettleExportFolder(), ExportFolderCheck::kReplaced);
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kExportFolderMissing});
}

}  // namespace
