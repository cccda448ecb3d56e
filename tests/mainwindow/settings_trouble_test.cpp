// The start over a settings file that is a pipe, a link to a device or a
// loop of links, and a Quit whose settings cannot be written: each says so
// once, and at the end of a desktop session the reason goes to the error
// output instead of a message no one answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include "base/text_fields.h"
#include "kit/private_mount.h"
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

struct UnreadSettingsCase {
  const char* name;
  // Makes the settings file's name in its folder.
  std::function<void(const fs::path&)> make;
  fs::file_type type;  // what stays at the name
  std::uint16_t reason;
  std::string target;  // the file a link leads to, named in the reason
  int error = 0;       // the system's reason after the text, if any
};

void PrintTo(const UnreadSettingsCase& c, std::ostream* out) { *out << c.name; }

class UnreadSettingsFile : public StartupTest, public testing::WithParamInterface<UnreadSettingsCase> {};

// A pipe, a device or a loop of links at the settings file's name: the
// window comes, with one message before it takes input that says why, and
// the defaults hold.
TEST_P(UnreadSettingsFile, GivesTheDefaultsAndOneMessage) {
  const UnreadSettingsCase& c = GetParam();
  WriteDmcTables();
  const fs::path settings = SettingsFileOf(UserData());
  fs::create_directories(settings.parent_path());
  c.make(settings);
  std::future<void> start = std::async(std::launch::async, [this] { RunStartup(window_, Inputs()); });
  ASSERT_EQ(start.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the start waits on the file";
  start.get();
  ASSERT_TRUE(MainState().MainWindowReady);
  EXPECT_EQ(std::count(messages_->shown.begin(), messages_->shown.end(), message_code::kSettingsNotRead), 1);
  EXPECT_LT(window_.IndexOf("ShowWindow"), window_.IndexOf("Message -78"));
  EXPECT_LT(window_.IndexOf("Message -78"), window_.IndexOf("EnableTimer on"));
  const MessageContent told = ComposeMessage(message_code::kSettingsNotRead,
                                             GatherMessageInputs(message_code::kSettingsNotRead, false));
  EXPECT_NE(told.Text.find(QuoteText(settings.string(), true)), std::string::npos) << told.Text;
  const std::string reason = c.error != 0       ? GetText(c.reason, SystemErrorReason(c.error))
                             : c.target.empty() ? GetText(c.reason)
                                                : GetText(c.reason, QuoteText(c.target, true));
  EXPECT_NE(told.Text.find(reason), std::string::npos) << told.Text;
  EXPECT_EQ(Setting().ReadPath, MainState().SamplesFolder);
  EXPECT_EQ(fs::symlink_status(settings).type(), c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadSettingsFile,
    testing::Values(
        UnreadSettingsCase{"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                           fs::file_type::fifo, text_key::kSettingsNotAFile},
        UnreadSettingsCase{"LinkToADevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                           fs::file_type::symlink, text_key::kSettingsLinkToNoFile, "/dev/zero"},
        UnreadSettingsCase{"LinkToItself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
                           fs::file_type::symlink, text_key::kSettingsLinkNotFollowed, "", ELOOP},
        UnreadSettingsCase{"LoopOfTwoLinks",
                           [](const fs::path& p) {
                             fs::create_symlink("other.cfg", p);
                             fs::create_symlink(p.filename(), p.parent_path() / "other.cfg");
                           },
                           fs::file_type::symlink, text_key::kSettingsLinkNotFollowed, "", ELOOP}),
    [](const auto& info) { return std::string(info.param.name); });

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

// A home on a read-only disk (a tmpfs of the test's own, remounted
// read-only): the start cannot make the data folder, and Quit says that
// this folder could not be made and why, in the system's words, not that
// the settings file or a folder it lies in has gone; nothing is made.
TEST_F(StartupTest, AHomeOnAReadOnlyDiskIsToldAtQuit) {
  WriteDmcTables();
  PrivateMount home;
  ASSERT_EQ(home.Mount(UserData(), 1 << 20), "");
  ASSERT_EQ(home.RemountReadOnly(), "");
  RunStartup(window_, Inputs());
  ASSERT_TRUE(MainState().MainWindowReady);
  const fs::path settings = SettingsFileOf(UserData());
  ASSERT_EQ(MainState().SettingsFilePath, settings.string());
  messages_->shown.clear();
  RunQuitCommand(window_);
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kSettingsNotSaved});
  EXPECT_EQ(MessageGlobals().MessageArgument, settings.string());
  const std::string reason = MessageGlobals().MessageFigures[0];
  EXPECT_EQ(reason, GetText(text_key::kSettingsFolderNotMade, QuoteText(settings.parent_path().string(), true),
                            SystemErrorReason(EROFS)));
  EXPECT_NE(reason.find(SystemErrorReason(EROFS)), std::string::npos) << reason;
  EXPECT_TRUE(fs::is_empty(UserData()));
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
