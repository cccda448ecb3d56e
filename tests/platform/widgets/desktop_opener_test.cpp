/*
 * Checks how files and help pages are handed to the desktop's launcher programs, using shell
 * scripts written under the launchers' names into a folder that is the whole of PATH. Each script
 * records its arguments and ends with a chosen status, so a test sees both the address passed on
 * and how the status becomes the result. Failures arrive at a recording message port, set before
 * each test and removed after it.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kit/recording_message_port.h"
#include "kit/test_files.h"
#include "platform/widgets/desktop_opener.h"
#include "platform/widgets/help_viewer.h"
#include "services/message_catalog.h"

namespace {

// The launchers are looked up in PATH, which each test points at a folder
// of its own stand-ins.
class DesktopOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // Copied into a string first, because the setenv below may invalidate the pointer that getenv
    // returned.
    old_path_ = path != nullptr ? path : "";
    ::setenv("PATH", folder_.Path().c_str(), 1);
    SetMessagePort(&messages_);
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    // The port is a member of the fixture, so it must be unset before the fixture is destroyed.
    SetMessagePort(nullptr);
  }
  // A launcher that writes its arguments beside itself, then ends with
  // `exit_code` after `seconds` (PATH holds nothing else: full paths).
  void WriteLauncher(const std::string& name, int exit_code, int seconds = 0) {
    const std::string path = folder_.File(name);
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder_.File("arguments") << "'\n/bin/sleep "
                        << seconds << "\nexit " << exit_code << "\n";
    // The temporary stream above is already closed here, so the script is complete; without the
    // owner's execute bit it could not be started.
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  std::string Arguments() const { return ReadWholeFile(folder_.Path() / "arguments"); }

  TempFolder folder_;
  RecordingMessagePort messages_;
  std::string old_path_;
};

TEST_F(DesktopOpenerTest, TheLaunchersVerdictCounts) {
  WriteLauncher("xdg-open", 0);
  EXPECT_TRUE(OpenFileWithDesktop("/reports/a b.txt"));
  EXPECT_EQ(Arguments(), "file:///reports/a%20b.txt\n");
  EXPECT_TRUE(messages_.codes.empty());

  // It found no program for the file: message -73 names the file.
  WriteLauncher("xdg-open", 3);
  EXPECT_FALSE(OpenFileWithDesktop("/reports/a.txt"));
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kNotOpened});
  EXPECT_EQ(MessageGlobals().MessageArgument, "/reports/a.txt");
}

TEST_F(DesktopOpenerTest, GioStandsInForAMissingXdgOpen) {
  WriteLauncher("gio", 0);
  EXPECT_TRUE(OpenWithDesktop(QUrl::fromLocalFile(QStringLiteral("/help/page.html"))));
  EXPECT_EQ(Arguments(), "open\nfile:///help/page.html\n");
}

TEST_F(DesktopOpenerTest, WithoutALauncherTheHelpPageIsReportedNotOpened) {
  // No launcher was written, so the PATH folder is empty and neither name can be found.
  EXPECT_FALSE(OpenHelpPage("/help/Tolvarenne-en.html", 4));
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kNotOpened});
  EXPECT_EQ(MessageGlobals().MessageArgument, "/help/Tolvarenne-en.html");
}

TEST_F(DesktopOpenerTest, ALauncherStillRunningAfterTheWaitHasOpenedTheFile) {
  // Status 1 would come only after 3 seconds; with a wait of 300 ms, true can only mean that the
  // launcher was still running.
  WriteLauncher("xdg-open", 1, 3);
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(OpenWithDesktop(QUrl::fromLocalFile(QStringLiteral("/a.txt")), std::chrono::milliseconds(300)));
  EXPECT_LT(clock.elapsed(), 2000);
}

}  // namespace
