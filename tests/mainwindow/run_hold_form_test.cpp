// While a run holds the real main window, offscreen: a click on the file
// list, Down in it, the folder list, the drive box, every command button,
// the popup menu, Alt+Q and the close request are refused (dimmed, or with
// a word in the status line), none kept for later; the controls come back
// as they were once the run has ended. With the real archive tool: another
// archive clicked while the browser extracts one leaves the extraction
// whole, and the browser enters it.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "drawing/sewing_state.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/held_archive_tool.h"
#include "kit/model_builder.h"
#include "kit/recording_message_port.h"
#include "kit/run_program.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/main_layout_run.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/qt_busy_port.h"
#include "services/busy_port.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "run_hold_fixture.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

struct HoldingRunFlag {
  const char* name;
  bool* flag;
  bool has_stop;
};

// Every input the table names, on each run that holds the window: nothing
// happens but the word, and all is back once the run has ended.
TEST_F(RunHoldFormTest, EveryInputIsRefusedWhileARunHoldsTheWindow) {
  const fs::path patterns = temp_.Path() / "patterns";
  fs::create_directories(patterns / "inner");
  for (const char* name : {"a.uxs", "b.uxs", "c.uxs"}) std::ofstream(patterns / name, std::ios::binary) << SmallChartBytes(6);
  MainForm main;
  Start(main);
  main.ShowFolder(patterns.string());
  TurnEventLoop();
  ASSERT_EQ(main.cD0Fil->count(), 3);
  main.cD0Fil->setFocus();
  const std::string shown = MainState().CurrentPatternPath;
  ASSERT_EQ(shown, (patterns / "a.uxs").string());
  const std::string read_path = Setting().ReadPath;
  RecordingMessagePort messages;
  SetMessagePort(&messages);

  // Each command button as its owner left it before the runs.
  std::vector<bool> owned(MainForm::kButtonCount);
  for (int index = 0; index < MainForm::kButtonCount; ++index) {
    const QPushButton* button = main.cBtn[static_cast<std::size_t>(index)];
    owned[static_cast<std::size_t>(index)] = button != nullptr && button->isEnabled();
  }

  const HoldingRunFlag runs[] = {{"export", &ExportRun().ExportRunning, true},
                          {"search", &MainState().SearchRunning, true},
                          {"stitch-out", &Sewing().SewingRunning, true},
                          {"browser's archive tool", &MainState().BrowserArchiveToolRuns, false},
                          {"read of the shown file", &MainState().ShownFileReadRuns, false}};
  for (const HoldingRunFlag& run : runs) {
    SCOPED_TRACE(run.name);
    *run.flag = true;
    ASSERT_TRUE(Becomes([&] { return !main.cBtn[0]->isEnabled(); })) << "Quit looks enabled while the run goes on";
    const std::string wait = run.has_stop ? kRefusedInputWithStop : kRefusedInputWithoutStop;
    const std::string quit = run.has_stop ? kRefusedQuitWithStop : kRefusedQuitWithoutStop;
    for (QWidget* list : std::initializer_list<QWidget*>{main.cD0Drv, main.cD0Dir, main.cD0Fil, main.cD0Ver}) {
      EXPECT_FALSE(list->isEnabled()) << FromQString(list->objectName());
    }
    // The keys are on none of the dimmed lists, nor on a button: the window
    // holds them, also across another window shown and closed meanwhile (a
    // question), which would give a window with none to its first button.
    EXPECT_EQ(main.focusWidget(), &main);
    {
      QWidget other;
      other.show();
      QApplication::setActiveWindow(&other);
      TurnEventLoop();
    }
    QApplication::setActiveWindow(&main);
    TurnEventLoop();
    EXPECT_EQ(main.focusWidget(), &main);

    // A click on another file, and Down.
    QTest::mouseClick(main.cD0Fil->viewport(), Qt::LeftButton, {}, RowCentre(*main.cD0Fil, 1));
    QTest::keyClick(&KeyTarget(main), Qt::Key_Down);
    EXPECT_EQ(StatusLine(main), wait);
    // The same clicks landing before the dimming reach the handlers.
    main.cD0Fil->setCurrentRow(2);
    // A folder of the folder list, and another drive.
    emit main.cD0Dir->itemActivated(main.cD0Dir->item(main.cD0Dir->count() - 1));
    emit main.cD0Drv->activated(0);
    EXPECT_EQ(MainState().CurrentPatternPath, shown);
    EXPECT_EQ(Setting().ReadPath, read_path);
    EXPECT_EQ(main.cD0Fil->currentRow(), 0);
    EXPECT_EQ(main.cD0Fil->count(), 3);

    // Every command button: dimmed, and a click that lands anyway is refused.
    for (int index : {1, 2, 4, 8, 9, 10, 14, 19, 31, 33}) {
      QPushButton& button = *main.cBtn[static_cast<std::size_t>(index)];
      EXPECT_FALSE(button.isEnabled()) << index;
      QTest::mouseClick(&button, Qt::LeftButton);
      main.RunCommand(static_cast<std::int16_t>(index));
    }
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(main.Panels[static_cast<std::size_t>(n)]->isVisible()) << n;
    EXPECT_EQ(StatusLine(main), wait);
    // So is every button of a side panel and of the sewing bar: all but the
    // run's own Stop.
    for (int index = 0; index < MainForm::kButtonCount; ++index) {
      const QPushButton* button = main.cBtn[static_cast<std::size_t>(index)];
      if (button == nullptr) continue;
      if (index == StopOfTheRun()) {
        EXPECT_EQ(button->isEnabled(), owned[static_cast<std::size_t>(index)]) << index;
      } else {
        EXPECT_FALSE(button->isEnabled()) << index;
      }
    }

    // The popup menu: none opens. A menu the click opened is closed (and
    // told) at the next look, from its own loop or after the click.
    int looks = 0;
    bool popup_opened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      ++looks;
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup_opened = true;
        popup->close();
      }
    });
    closer.start(10);
    QTest::mouseClick(main.cD0Fil->viewport(), Qt::RightButton, {}, RowCentre(*main.cD0Fil, 0));
    const int looks_before = looks;
    ASSERT_TRUE(TurnUntil([&] { return looks > looks_before; }));
    closer.stop();
    EXPECT_FALSE(popup_opened);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Alt+Q and the close request.
    QTest::keyClick(&KeyTarget(main), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(StatusLine(main), quit);
    EXPECT_FALSE(main.close());
    EXPECT_EQ(StatusLine(main), quit);
    EXPECT_FALSE(MainState().Quitting);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(messages.codes.empty());

    *run.flag = false;
    ASSERT_TRUE(Becomes([&] { return main.cBtn[0]->isEnabled(); }));
    EXPECT_TRUE(main.cD0Fil->isEnabled());
    EXPECT_TRUE(main.cBtn[2]->isEnabled());
    EXPECT_NE(StatusLine(main), quit);
    for (int index = 0; index < MainForm::kButtonCount; ++index) {
      const QPushButton* button = main.cBtn[static_cast<std::size_t>(index)];
      if (button == nullptr) continue;
      EXPECT_EQ(button->isEnabled(), owned[static_cast<std::size_t>(index)]) << index;
    }
    // The keys are back on the file list.
    EXPECT_EQ(main.focusWidget(), main.cD0Fil);
    EXPECT_EQ(MainState().CurrentPatternPath, shown);
  }
  // Nothing was kept for later: the file list works again from where it was.
  QTest::keyClick(main.cD0Fil, Qt::Key_Down);
  EXPECT_EQ(MainState().CurrentPatternPath, (patterns / "b.uxs").string());
}

// The browser extracts an archive the user chose to open; another archive
// clicked meanwhile (and Down, and Alt+Q) is refused, the extraction
// arrives whole and the browser enters it.
TEST_F(RunHoldFormTest, AnotherArchiveClickedDuringTheExtractionLeavesItWhole) {
  const fs::path patterns = temp_.Path() / "patterns";
  ASSERT_NO_FATAL_FAILURE(ZipOfCharts(patterns / "a-set.zip", {"ROSE.UXS", "TULIP.UXS", "LILY.UXS"}));
  ASSERT_NO_FATAL_FAILURE(ZipOfCharts(patterns / "b-other.zip", {"DAISY.UXS"}));
  MainForm main;
  Start(main);
  SetBusyPort(&busy_);
  RecordingMessagePort yes;
  yes.answer = kAnswerYes;
  SetMessagePort(&yes);
  Setting().Archives = 1;
  const fs::path work = MainState().InstanceTempFolder;
  // The real tool, held back until the clicks have landed: on a busy core a
  // small archive could be extracted whole before the window first looks.
  const fs::path go = temp_.Path() / "clicked";
  MainState().SevenZipPath = WriteHeldArchiveTool(temp_.Path() / "tool", go, MainState().SevenZipPath).string();

  // The clicks land once the tool has its staging folder in the work folder.
  int clicks = 0;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (clicks > 0) return;
    bool staging = false;
    for (const auto& entry : fs::directory_iterator(work)) {
      staging = staging || entry.path().filename().string().rfind(".unpack-", 0) == 0;
    }
    if (!staging) return;
    ++clicks;
    EXPECT_FALSE(main.cD0Fil->isEnabled()) << "the file list looks open while the archive is extracted";
    EXPECT_FALSE(main.cBtn[0]->isEnabled());
    QTest::mouseClick(main.cD0Fil->viewport(), Qt::LeftButton, {}, RowCentre(*main.cD0Fil, 1));
    main.cD0Fil->setCurrentRow(1);  // as a click before the dimming would
    QTest::keyClick(&KeyTarget(main), Qt::Key_Down);
    QTest::keyClick(&KeyTarget(main), Qt::Key_Q, Qt::AltModifier);
    // Escape stops the extraction: the word says it can be stopped.
    EXPECT_EQ(StatusLine(main), kRefusedQuitWithStop);
    EXPECT_FALSE(main.close());
    EXPECT_FALSE(MainState().Quitting);
    std::ofstream(go) << "";
  });
  poll.start();
  main.ShowFolder(patterns.string());  // selects a-set.zip; Yes opens it
  poll.stop();

  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(yes.questions, std::vector<int>{question_code::kOpenArchive});
  EXPECT_TRUE(yes.codes.empty());
  EXPECT_EQ(Setting().ReadPath, MainState().ArchiveTempFolder);
  for (const char* name : {"LILY.UXS", "ROSE.UXS", "TULIP.UXS"}) {
    EXPECT_EQ(ReadWholeFile(fs::path(MainState().ArchiveTempFolder) / name), SmallChartBytes(5)) << name;
  }
  EXPECT_FALSE(fs::exists(fs::path(MainState().ArchiveTempFolder) / "DAISY.UXS"));
  ASSERT_EQ(main.cD0Fil->count(), 3);
  EXPECT_EQ(MainState().CurrentPatternPath, MainState().ArchiveTempFolder + "/LILY.UXS");
  EXPECT_TRUE(MainState().PatternDisplayed);
  ASSERT_TRUE(Becomes([&] { return main.cBtn[0]->isEnabled() && main.cD0Fil->isEnabled(); }));
}

// An archive named on the command line: after the start-up question the
// extraction holds the window before the heartbeat runs; the controls are
// dimmed at once and a close request is refused.
TEST_F(RunHoldFormTest, TheStartUpsExtractionHoldsTheWindow) {
  const fs::path patterns = temp_.Path() / "patterns";
  ASSERT_NO_FATAL_FAILURE(ZipOfCharts(patterns / "set.zip", {"ROSE.UXS", "TULIP.UXS"}));
  {
    // Archives are opened, as a run before left the setting.
    MainForm first;
    first.FormLoad(Inputs());
    ASSERT_TRUE(MainState().MainWindowReady);
    Setting().Archives = 1;
    QTest::mouseClick(first.cBtn[0], Qt::LeftButton);
    ASSERT_TRUE(first.Unloaded());
  }
  ResetProgramState();
  RecordingMessagePort yes;
  yes.answer = kAnswerYes;
  SetMessagePort(&yes);
  MainForm main;
  SetBusyPort(&busy_);
  bool looked = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (looked || !MainState().BrowserArchiveToolRuns || yes.questions.empty()) return;
    looked = true;
    EXPECT_FALSE(main.cBtn[0]->isEnabled());
    EXPECT_FALSE(main.cD0Fil->isEnabled());
    EXPECT_FALSE(main.close());
    EXPECT_EQ(StatusLine(main), kRefusedQuitWithStop);  // Escape stops the extraction
  });
  poll.start();
  main.FormLoad(Inputs((patterns / "set.zip").string()));
  poll.stop();
  ASSERT_TRUE(MainState().MainWindowReady);
  EXPECT_TRUE(looked);
  EXPECT_FALSE(main.Unloaded());
  EXPECT_EQ(Setting().ReadPath, MainState().ArchiveTempFolder);
  EXPECT_TRUE(main.cBtn[0]->isEnabled());
  EXPECT_TRUE(main.cD0Fil->isEnabled());
}

}  // namespace
