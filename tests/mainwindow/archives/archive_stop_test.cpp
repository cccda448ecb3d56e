// Stopping the browser's extraction of an archive on the Qt window,
// offscreen: while the tool writes, another key and the close request are
// refused with a word that says the run can be stopped, and Escape stops
// it. The extraction keeps nothing of what the tool wrote, the browser stays
// where it was, and the user is told only that it was stopped.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/model_builder.h"
#include "archive_window_start.h"
#include "mainwindow/archives.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/startup_fixture.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/qt_busy_port.h"
#include "services/busy_port.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Answers Yes to the question that opens the archive; each message as the
// user reads it, caption and text.
class AnsweringYesReading final : public MessagePort {
 public:
  std::vector<int> questions;
  std::vector<std::string> messages;
  int ShowMessage(int code, ControlHandle) override {
    const MessageContent content = ComposeMessage(code, GatherMessageInputs(code, false));
    messages.push_back(content.Caption + ": " + content.Text);
    return kAnswerYes;
  }
  int AskQuestion(int code, ControlHandle) override {
    questions.push_back(code);
    return kAnswerYes;
  }
};

class ArchiveStopTest : public ArchiveWindowTest {
 protected:
  void SetUp() override {
    ArchiveWindowTest::SetUp();
    WriteChart(patterns_ / "Rose.uxs");
    std::ofstream(patterns_ / "set.zip", std::ios::binary) << "PK\x03\x04";
    writing_ = temp_.Path() / "tool-writing";
    // A stand-in 7z: it lists two charts and, asked to extract them, writes
    // the first whole and half of the second, then takes a minute, far
    // longer than a stopped run lasts on a busy machine.
    tool_ = temp_.Path() / "tool" / "7z";
    fs::create_directories(tool_.parent_path());
    std::ofstream(tool_) << "#!/bin/sh\n"
                            "cat > /dev/null\n"
                            "if [ \"$1\" = l ]; then\n"
                            "  printf -- '----------\\nPath = A.uxs\\nSize = 6\\nEncrypted = -\\n\\n'\n"
                            "  printf -- 'Path = B.uxs\\nSize = 6\\nEncrypted = -\\n\\n'\n"
                            "  exit 0\n"
                            "fi\n"
                            "for a in \"$@\"; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                            "printf 'chartA' > \"$out/A.uxs\"\n"
                            "printf 'cha' > \"$out/B.uxs\"\n"
                            ": > '"
                         << writing_.string()
                         << "'\n"
                            "sleep 60\n"
                            "printf 'rtB' >> \"$out/B.uxs\"\n";
    fs::permissions(tool_, fs::perms::owner_all);
  }
  void TearDown() override {
    SetBusyPort(nullptr);
    ArchiveWindowTest::TearDown();
  }

  // The window on the patterns folder, Rose.uxs shown.
  void Start(MainForm& main) {
    main.FormLoad(Inputs());
    SetBusyPort(&busy_);
    MainState().SevenZipPath = tool_.string();
    ShowRoseBesideArchives(main, answers_, patterns_);
  }

  static std::string StatusLine(const MainForm& main) { return FromQString(main.eD0Lgd[3]->text()); }

  // A key as the window system delivers it: to the control with the focus,
  // or to the window when the dimmed controls left it to none.
  static void PressKey(MainForm& main, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &main, key);
  }

  // What the extraction left: the hidden files of the work folder (its
  // staging folder and include list) and what the extraction folder holds.
  static std::vector<std::string> ExtractionLeftovers() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(MainState().InstanceTempFolder)) {
      if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename().string());
    }
    for (const auto& entry : fs::directory_iterator(MainState().ArchiveTempFolder))
      names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path tool_;
  fs::path writing_;
  AnsweringYesReading answers_;
  QtBusyPort busy_;  // the program's wait, which lets window events in
};

TEST_F(ArchiveStopTest, EscapeStopsTheExtractionWhichKeepsNothingAndSaysOnlyThatItStopped) {
  MainForm main;
  Start(main);
  std::string refused_key;
  std::string refused_close;
  bool pressed = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (pressed || !fs::exists(writing_)) return;
    pressed = true;
    PressKey(main, Qt::Key_A);
    refused_key = StatusLine(main);
    EXPECT_FALSE(main.close());
    refused_close = StatusLine(main);
    PressKey(main, Qt::Key_Escape);
  });
  poll.start();
  const auto start = std::chrono::steady_clock::now();
  const QList<QListWidgetItem*> found = main.cD0Fil->findItems(QStringLiteral("set.zip"), Qt::MatchFixedString);
  ASSERT_EQ(found.size(), 1);
  QTest::mouseClick(main.cD0Fil->viewport(), Qt::LeftButton, {}, main.cD0Fil->visualItemRect(found.front()).center());
  const auto took = std::chrono::steady_clock::now() - start;
  poll.stop();

  ASSERT_TRUE(pressed) << "the tool never began writing";
  EXPECT_EQ(refused_key, "A task is running: wait until it ends, or stop it.");
  EXPECT_EQ(refused_close, "Cannot quit while a task runs: let it end or stop it first.");
  EXPECT_LT(took, 30s) << "Escape did not stop the tool";
  EXPECT_EQ(answers_.questions, std::vector<int>{question_code::kOpenArchive});
  EXPECT_EQ(answers_.messages,
            std::vector<std::string>{"Information: The extraction of the archive \xC2\xABset.zip\xC2\xBB was stopped."});
  // The browser stays where it was, on the archive and its page.
  EXPECT_TRUE(MainState().PreviousFolder.empty());
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_EQ(main.cD0Fil->currentItem()->text(), QStringLiteral("set.zip"));
  EXPECT_EQ(MainState().InfoPageMode, 9);  // "The archive was not opened."
  EXPECT_TRUE(ExtractionLeftovers().empty()) << "the stopped extraction left " << ExtractionLeftovers().front();
  EXPECT_FALSE(MainState().BrowserExtractionRuns);
  EXPECT_TRUE(main.isVisible());
  main.close();
}

}  // namespace
