// Keys typed into the file list while an archive's row loads are taken after
// the load, and by then the question that opens the archive stands: none of
// them may answer it. The question, the program's own dialog on the Qt
// window offscreen with the real 7z, stays until a key pressed after it
// shows.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "archive_window_start.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/model_builder.h"
#include "kit/run_program.h"
#include "mainwindow/archives.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/startup_fixture.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/dialog_state.h"
#include "services/forms/message_dialog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

// A key as the window system hands it over: waiting until the program next
// takes events, for the window that had the focus when it was typed, which
// passes it to its focused control.
void TypeIntoQueue(QWindow* window, Qt::Key key) {
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

class ArchiveQuestionKeysTest : public ArchiveWindowTest {
 protected:
  void SetUp() override {
    // A window an earlier test closed asked the application's loop to end,
    // which would end the question's own loop as soon as it starts.
    EndTheQuitRequest();
    ArchiveWindowTest::SetUp();
    const fs::path source = temp_.Path() / "source";
    fs::create_directories(source);
    WriteChart(source / "Tulip.uxs");
    WriteChart(patterns_ / "Rose.uxs");
    Zip(patterns_ / "set.zip", {source / "Tulip.uxs"});
  }

  DialogMessagePort dialogs_;
};

TEST_F(ArchiveQuestionKeysTest, KeysTypedWhileTheArchiveLoadsLeaveItsQuestionStanding) {
  MainForm main;
  main.FormLoad(Inputs());
  ShowRoseBesideArchives(main, dialogs_, patterns_);
  main.cD0Fil->setFocus();
  TurnEventLoop();
  ASSERT_EQ(main.cD0Fil->currentItem()->text(), QStringLiteral("Rose.uxs"));

  // Looked at once the keys typed before the question are taken.
  bool standing = false;
  bool answered_by_the_user = false;
  QTimer::singleShot(0, &main, [&] {
    QCoreApplication::sendPostedEvents();
    TurnEventLoop(10);
    auto* dialog = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    standing = true;
    // The user's own answer: No, by the key that cancels.
    QTest::keyClick(dialog, Qt::Key_Escape);
    answered_by_the_user = !dialog->isVisible();
  });
  // Down moves onto the archive, whose load asks; Down and Return, typed
  // while it loads, wait in the window system's queue.
  TypeIntoQueue(main.windowHandle(), Qt::Key_Down);
  TypeIntoQueue(main.windowHandle(), Qt::Key_Return);
  QTest::keyClick(main.cD0Fil, Qt::Key_Down);
  TurnEventLoop();

  EXPECT_TRUE(standing) << "the keys typed during the load answered the question";
  EXPECT_TRUE(answered_by_the_user);
  EXPECT_EQ(Dialog().DialogResult, 0);
  EXPECT_EQ(main.cD0Fil->currentItem()->text(), QStringLiteral("set.zip"));
  EXPECT_TRUE(MainState().PreviousFolder.empty()) << "the archive was opened";
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_EQ(MainState().InfoPageMode, 9);  // "The archive was not opened."
  main.close();
}

}  // namespace
