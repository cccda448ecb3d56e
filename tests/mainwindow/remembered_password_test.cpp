// The remembered archive password across starts and Quits of the real
// window, through the real settings and key files: a key file others may
// read loses no password; a key file the program refuses, a missing one and
// another key keep the Password line as it was, the user is told once, and
// the sealed text never reaches the archive tool as the password.
#include <QApplication>
#include <QTest>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "commands/forms/options_panel_form.h"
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
    StartupInputs inputs = Inputs();
    if (!seven_zip_.empty()) inputs.Folders.SevenZipProgram = seven_zip_;
    main.FormLoad(inputs);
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

  int RefusedKeyMessages() const { return Shown(message_code::kPasswordKeyRefused); }
  int NotOpenedMessages() const { return Shown(message_code::kPasswordNotOpened); }
  int Shown(int code) const {
    return static_cast<int>(std::count(messages_->shown.begin(), messages_->shown.end(), code));
  }

  // A folder of its own holding set.zip, a chart sealed by 7z with this
  // password.
  fs::path ArchiveFolder(const std::string& name, const std::string& password) const {
    const fs::path folder = temp_.Path() / name;
    const fs::path source = temp_.Path() / (name + "-source");
    fs::create_directories(folder);
    fs::create_directories(source);
    std::ofstream(source / "Rose.uxs", std::ios::binary) << EncodeUxs(
        ModelBuilder().Chart(4, 3).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build(), uxs::kModeKeepSource);
    const ProgramResult made = RunProgram({"7z", "a", "-bd", "-tzip", "-p" + password, "--",
                                           (folder / "set.zip").string(), (source / "Rose.uxs").string()});
    EXPECT_EQ(made.Status, 0) << made.Output << made.Errors;
    return folder;
  }

  // The user opens the archive of the folder: the messages it gave.
  static std::vector<int> OpenArchive(MainForm& main, const fs::path& folder, RecordingMessagePort& answers) {
    answers.answer = kAnswerYes;
    SetMessagePort(&answers);
    Setting().Archives = 1;
    main.ShowFolder(folder.string());
    EXPECT_EQ(answers.questions, std::vector<int>{question_code::kOpenArchive});
    return answers.codes;
  }

  // From now on the program's 7z is one that writes down all it is given on
  // its input before 7z reads it.
  void RecordWhat7zIsGiven() {
    tool_input_ = (temp_.Path() / "7z-input").string();
    seven_zip_ = (temp_.Path() / "7z").string();
    std::ofstream(seven_zip_) << "#!/bin/sh\ninput=$(cat)\nprintf '%s\\n' \"$input\" >> '" << tool_input_
                              << "'\nprintf '%s\\n' \"$input\" | exec /usr/bin/7z \"$@\"\n";
    fs::permissions(seven_zip_, fs::perms::owner_all);
  }

  std::string key_;
  std::string settings_;
  std::string seven_zip_;
  std::string tool_input_;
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
    // Its members need another password, as the tool says.
    EXPECT_EQ(answers.codes, std::vector<int>{message_code::kArchiveMembersNotExtracted});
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

// A password given while the key file is refused cannot be sealed at Quit:
// the user is told when it is given (typed with the password remembered, or
// remembered once typed), and the line stays as it was.
TEST_F(RememberedPasswordTest, APasswordGivenUnderARefusedKeyIsToldNotRemembered) {
  Run([](MainForm&) {
    Setting().RememberPassword = true;
    Setting().Password = "hunter2";
  });
  const std::string line = PasswordLine();
  const std::string aside = key_ + ".copy";
  fs::rename(key_, aside);
  fs::create_symlink(aside, key_);
  const int not_remembered = message_code::kPasswordNotRemembered;

  Run([&](MainForm& main) {
    ASSERT_EQ(RefusedKeyMessages(), 1);
    QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
    QTest::mouseClick(main.cSec[4], Qt::LeftButton);
    QLineEdit& box = *main.OptionsForm->cD4Pwd;
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("typed meanwhile"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(Setting().Password, "typed meanwhile");
    EXPECT_EQ(Shown(not_remembered), 1);
    // Leaving the box gives nothing new: told once.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(&box, &leave);
    EXPECT_EQ(Shown(not_remembered), 1);

    // Not remembered, then remembered again.
    QCheckBox& remember = *main.OptionsForm->cD4Opt[14];
    remember.click();
    ASSERT_FALSE(Setting().RememberPassword);
    EXPECT_EQ(Shown(not_remembered), 1);
    remember.click();
    ASSERT_TRUE(Setting().RememberPassword);
    EXPECT_EQ(Shown(not_remembered), 2);
  });
  EXPECT_EQ(PasswordLine(), line);
  EXPECT_EQ(ReadWholeFile(settings_).find("typed meanwhile"), std::string::npos);

  // Under a key that seals, nothing is said.
  fs::remove(key_);
  fs::rename(aside, key_);
  Run([&](MainForm& main) {
    QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
    QTest::mouseClick(main.cSec[4], Qt::LeftButton);
    QLineEdit& box = *main.OptionsForm->cD4Pwd;
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("typed later"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(Setting().Password, "typed later");
    EXPECT_EQ(Shown(not_remembered), 0);
  });
  Run([](MainForm&) { EXPECT_EQ(Setting().Password, "typed later"); });
}

// The key file gone (a data folder copied without it), then another key in
// its place (a home restored with an older key), then the right key back.
TEST_F(RememberedPasswordTest, AMissingOrAnotherKeyKeepsThePasswordUntilTheRightKeyOpensIt) {
  Run([](MainForm&) {
    Setting().RememberPassword = true;
    Setting().Password = "hunter2";
  });
  const std::string line = PasswordLine();
  ASSERT_EQ(line.rfind("Password=\"", 0), 0u);
  const std::string sealed = line.substr(10, line.size() - 11);
  const std::string right_key = ReadWholeFile(key_);
  ASSERT_EQ(right_key.size(), 32u);
  // 7z opens the first only when handed the sealed text, the second with the
  // password.
  const fs::path locked = ArchiveFolder("locked", sealed);
  const fs::path opened = ArchiveFolder("opened", "hunter2");
  RecordWhat7zIsGiven();

  const std::string another_key(32, 'k');
  const struct {
    const char* name;
    std::function<void()> lose;
    std::function<bool()> left_alone;
  } losses[] = {
      {"missing", [this] { fs::remove(key_); }, [this] { return !fs::exists(fs::symlink_status(key_)); }},
      {"another key",
       [this, &another_key] {
         std::ofstream(key_, std::ios::binary | std::ios::trunc) << another_key;
         fs::permissions(key_, fs::perms::owner_read | fs::perms::owner_write);
       },
       [this, &another_key] { return ReadWholeFile(key_) == another_key; }},
  };
  for (const auto& loss : losses) {
    SCOPED_TRACE(loss.name);
    loss.lose();
    Run([&](MainForm& main) {
      EXPECT_EQ(NotOpenedMessages(), 1);
      EXPECT_EQ(RefusedKeyMessages(), 0);
      EXPECT_TRUE(Setting().RememberPassword);
      EXPECT_EQ(Setting().Password, "");
      RecordingMessagePort answers;
      EXPECT_EQ(OpenArchive(main, locked, answers), std::vector<int>{message_code::kArchiveMembersNotExtracted});
      SetMessagePort(messages_.get());
      EXPECT_TRUE(fs::is_empty(MainState().ArchiveTempFolder));
    });
    // Written back as it was read: not sealed again, no key made for it.
    EXPECT_EQ(PasswordLine(), line);
    EXPECT_TRUE(loss.left_alone());
  }

  fs::remove(key_);
  std::ofstream(key_, std::ios::binary) << right_key;
  fs::permissions(key_, fs::perms::owner_read | fs::perms::owner_write);
  Run([&](MainForm& main) {
    EXPECT_EQ(NotOpenedMessages(), 0);
    EXPECT_EQ(Setting().Password, "hunter2");
    RecordingMessagePort answers;
    EXPECT_EQ(OpenArchive(main, opened, answers), std::vector<int>{});
    SetMessagePort(messages_.get());
    EXPECT_EQ(Setting().ReadPath, MainState().ArchiveTempFolder);
    EXPECT_FALSE(fs::is_empty(MainState().ArchiveTempFolder));
  });
  const std::string given = ReadWholeFile(tool_input_);
  EXPECT_NE(given.find("hunter2"), std::string::npos) << given;
  EXPECT_EQ(given.find(sealed), std::string::npos) << given;
  Run([](MainForm&) { EXPECT_EQ(Setting().Password, "hunter2"); });
}

}  // namespace
