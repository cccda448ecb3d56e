// The remembered archive password across starts and Quits of the real
// window, through the real settings and key files: a key file others may
// read loses no password; a key file the program refuses keeps the Password
// line as it was, the user is told once, and the sealed text never reaches
// the archive tool as the password.
#include <QApplication>
#include <QTest>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/model_builder.h"
#include "kit/recording_message_port.h"
#include "kit/run_program.h"
#include "mainwindow/archives.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "services/message_catalog.h"
#include "services/password_protection.h"
#include "services/settings.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

class RememberedPasswordTest : public StartupTest {
 protected:
  void TearDown() override {
    ArchiveTool() = ArchiveToolState{};
    StartupTest::TearDown();
  }

  // One run of the program: start, what the user does meanwhile, Quit.
  void Run(const std::function<void(MainForm&)>& meanwhile) {
    ResetProgramState();
    messages_->shown.clear();
    MainForm main;
    main.FormLoad(Inputs());
    ASSERT_TRUE(MainState().MainWindowReady);
    key_ = PasswordKeyPath();
    settings_ = MainState().SettingsFilePath;
    meanwhile(main);
    QTest::mouseClick(main.cBtn[0], Qt::LeftButton);
    ASSERT_TRUE(main.Unloaded());
  }

  std::string PasswordLine() const {
    const std::string text = ReadWholeFile(settings_);
    const std::size_t start = text.find("\r\nPassword=");
    if (start == std::string::npos) return "";
    return text.substr(start + 2, text.find("\r\n", start + 2) - start - 2);
  }

  int RefusedKeyMessages() const {
    return static_cast<int>(
        std::count(messages_->shown.begin(), messages_->shown.end(), message_code::kPasswordKeyRefused));
  }

  std::string key_;
  std::string settings_;
};

TEST_F(RememberedPasswordTest, AKeyFileOthersMayReadLosesNoPasswordAcrossAStartAndQuit) {
  Run([](MainForm&) {
    Setting().RememberPassword = true;
    Setting().Password = "hunter2";
  });
  const std::string key = ReadWholeFile(key_);
  ASSERT_EQ(key.size(), 32u);
  ASSERT_FALSE(PasswordLine().empty());
  // A home restored from a copy that kept no modes.
  ASSERT_EQ(::chmod(key_.c_str(), 0644), 0);

  Run([this](MainForm&) {
    EXPECT_TRUE(Setting().RememberPassword);
    EXPECT_EQ(Setting().Password, "hunter2");
    EXPECT_EQ(RefusedKeyMessages(), 0);
  });
  struct stat info {};
  ASSERT_EQ(::stat(key_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadWholeFile(key_), key);

  Run([](MainForm&) { EXPECT_EQ(Setting().Password, "hunter2"); });
}

TEST_F(RememberedPasswordTest, ARefusedKeyFileKeepsThePasswordLineAndItsTextNeverReaches7z) {
  Run([](MainForm&) {
    Setting().RememberPassword = true;
    Setting().Password = "hunter2";
  });
  const std::string line = PasswordLine();
  ASSERT_EQ(line.rfind("Password=\"", 0), 0u);
  const std::string sealed = line.substr(10, line.size() - 11);
  // The key file becomes a link to the key (a home copied with its links).
  const std::string aside = key_ + ".copy";
  fs::rename(key_, aside);
  fs::create_symlink(aside, key_);
  // An archive whose password is the sealed text: 7z opens it only when
  // handed that text.
  const fs::path patterns = temp_.Path() / "patterns";
  const fs::path source = temp_.Path() / "source";
  fs::create_directories(patterns);
  fs::create_directories(source);
  std::ofstream(source / "Rose.uxs", std::ios::binary)
      << EncodeUxs(ModelBuilder().Chart(4, 3).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build(), uxs::kModeKeepSource);
  const ProgramResult made = RunProgram(
      {"7z", "a", "-bd", "-tzip", "-p" + sealed, "--", (patterns / "set.zip").string(), (source / "Rose.uxs").string()});
  ASSERT_EQ(made.Status, 0) << made.Output << made.Errors;

  Run([&](MainForm& main) {
    EXPECT_EQ(RefusedKeyMessages(), 1);
    EXPECT_TRUE(Setting().RememberPassword);
    EXPECT_EQ(Setting().Password, "");
    // The user opens the archive.
    RecordingMessagePort answers;
    answers.answer = kAnswerYes;
    SetMessagePort(&answers);
    Setting().Archives = 1;
    main.ShowFolder(patterns.string());
    SetMessagePort(messages_.get());
    EXPECT_EQ(answers.questions, std::vector<int>{question_code::kOpenArchive});
    EXPECT_EQ(answers.codes, std::vector<int>{message_code::kArchiveMembersLeftOut});
    EXPECT_TRUE(fs::is_empty(MainState().ArchiveTempFolder));
    EXPECT_EQ(Setting().ReadPath, patterns.string());
  });
  EXPECT_EQ(PasswordLine(), line);
  EXPECT_TRUE(fs::is_symlink(key_));
  EXPECT_EQ(fs::read_symlink(key_).string(), aside);

  // Put right, the key gives the password back.
  fs::remove(key_);
  fs::rename(aside, key_);
  Run([this](MainForm&) {
    EXPECT_EQ(RefusedKeyMessages(), 0);
    EXPECT_EQ(Setting().Password, "hunter2");
  });
}

}  // namespace
