// The start over a settings file that is a pipe, and a Quit whose settings
// cannot be written: each says so once, and at the end of a desktop session
// the reason goes to the error output instead of a message no one answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>

#include "base/text_fields.h"
#include "kit/test_files.h"
#include "mainwindow/quit_command.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

fs::path SettingsFileOf(const fs::path& user_data) { return user_data / "Tolvarenne" / "Tolvarenne.cfg"; }

// A pipe at the settings file's name: the window comes, with one message
// before it takes input, and the defaults hold.
TEST_F(StartupTest, ASettingsFileThatIsAPipeGivesTheDefaultsAndOneMessage) {
  WriteDmcTables();
  fs::create_directories(SettingsFileOf(UserData()).parent_path());
  ASSERT_EQ(::mkfifo(SettingsFileOf(UserData()).c_str(), 0600), 0);
  std::future<void> start = std::async(std::launch::async, [this] { RunStartup(window_, Inputs()); });
  ASSERT_EQ(start.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the start waits on the pipe";
  start.get();
  ASSERT_TRUE(MainState().MainWindowReady);
  EXPECT_EQ(std::count(messages_->shown.begin(), messages_->shown.end(), message_code::kSettingsNotRead), 1);
  EXPECT_LT(window_.IndexOf("ShowWindow"), window_.IndexOf("Message -78"));
  EXPECT_LT(window_.IndexOf("Message -78"), window_.IndexOf("EnableTimer on"));
  const MessageContent told = ComposeMessage(message_code::kSettingsNotRead,
                                             GatherMessageInputs(message_code::kSettingsNotRead, false));
  EXPECT_NE(told.Text.find(QuoteText(SettingsFileOf(UserData()).string(), true)), std::string::npos) << told.Text;
  EXPECT_NE(told.Text.find(GetText(text_key::kSettingsNotAFile)), std::string::npos) << told.Text;
  EXPECT_EQ(Setting().ReadPath, MainState().SamplesFolder);
  EXPECT_EQ(fs::status(SettingsFileOf(UserData())).type(), fs::file_type::fifo);
}

class SettingsQuitTest : public StartedWindowTest {
 protected:
  // Quit under a file size limit that the settings file does not fit.
  void QuitUnderFileSizeLimit() {
    ASSERT_TRUE(RunWithFileSizeLimit(100, [this] { RunQuitCommand(window_); }));
  }
  // The reason as the message says it.
  std::string Reason() const { return MessageGlobals().MessageFigures[0]; }
};

// Quit under a file size limit: an OK message names the file and says why;
// the old file stays as it was.
TEST_F(SettingsQuitTest, SettingsThatCannotBeWrittenAreToldWithTheReason) {
  fs::remove(MainState().SettingsFilePath);
  QuitUnderFileSizeLimit();
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kSettingsNotSaved});
  EXPECT_EQ(MessageGlobals().MessageArgument, MainState().SettingsFilePath);
  EXPECT_EQ(Reason(), SystemErrorReason(EFBIG));
  EXPECT_FALSE(fs::exists(MainState().SettingsFilePath));
  EXPECT_LT(window_.IndexOf("SetBusy off"), window_.IndexOf("Message -77"));
  EXPECT_EQ(window_.Count("Unload"), 1);
}

// Once the session manager asked for the data, nothing waits: the reason
// goes to the error output and no message is shown.
TEST_F(SettingsQuitTest, AtTheEndOfTheSessionTheReasonGoesToTheErrorOutput) {
  NoteSessionEnding();
  ASSERT_EQ(::mkfifo(MainState().SettingsFilePath.c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  RunQuitCommand(window_);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(messages_->shown.empty());
  EXPECT_NE(said.find(QuoteText(MainState().SettingsFilePath, true)), std::string::npos) << said;
  EXPECT_NE(said.find(GetText(text_key::kSettingsNotAFile)), std::string::npos) << said;
  EXPECT_EQ(fs::status(MainState().SettingsFilePath).type(), fs::file_type::fifo);
  EXPECT_EQ(window_.Count("Unload"), 1);
}

}  // namespace
