// What the user answers is what happens, under a window manager (openbox,
// on the test's own X server) with the X server's keyboard and pointer
// (xdotool): Space on the question before the export folder is emptied
// answers No and leaves the user's files; Escape closes the favourite
// folders, the rename dialog and the thumbnail sheet; with the sheet shown
// Alt+S and Space press nothing hidden behind it. Each step leaves a picture
// in the build folder (window-walk-answers/).

#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "commands/forms/export_panel_form.h"
#include "kit/test_files.h"
#include "mainwindow/forms/main_form.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "platform/widgets/application.h"
#include "platform/widgets/program_locations.h"
#include "services/dialog_state.h"
#include "services/forms/message_dialog.h"
#include "services/settings.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

std::string FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName().toStdString() : std::string("nothing");
}

class WindowWalkAnswersTest : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "the walk needs an X server: ctest -L window-walk runs it on an X server of its own";
    tree_ = WindowWalk::UsePrivateFolders(temp_.Path());
    fs::copy_file(ProgramFolder() / "Samples" / "Sampler.uxs", tree_ / "Sampler.uxs");
    fs::copy_file(ProgramFolder() / "Samples" / "Flower.uxs", tree_ / "Flower.uxs");
    // The user's own export folder, with files the program did not make.
    exports_ = temp_.Path() / "My designs";
    fs::create_directories(exports_);
    std::ofstream(exports_ / "notes.txt") << "thread bought on Monday";
    fs::copy_file(ProgramFolder() / "Samples" / "Flower.uxs", exports_ / "My own design.uxs");
  }
  void TearDown() override { ResetProgramState(); }

  TempFolder temp_;
  fs::path tree_;
  fs::path exports_;
};

TEST_F(WindowWalkAnswersTest, KeysAnswerAsTheUserMeansThem) {
  const TestWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Failure().toStdString();
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-answers")));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / "Sampler.uxs", true, 1500));
  walk.Step("start");

  // The export into the user's folder with "Empty destination folder"
  // ticked: Space on the question answers No, so the export goes on and
  // deletes nothing.
  Setting().ExportTo = exports_.string();
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[1]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  ASSERT_TRUE(walk.Click(*main.cSec[1], "Export More"));
  WindowWalk::Settle(800);
  QCheckBox& empty_first = *main.ExportForm->cD1Opt[5];
  if (!empty_first.isChecked()) {
    ASSERT_TRUE(walk.Click(empty_first, "Empty destination folder before exporting"));
  }
  WindowWalk::Settle(500);
  ASSERT_TRUE(Setting().CleanOut);
  walk.Step("export_empty_first");
  bool asked = false;
  walk.WhenShown("the question before emptying", [&](QWidget& shown) {
    auto* question = dynamic_cast<MessageDialog*>(&shown);
    ASSERT_NE(question, nullptr);
    asked = true;
    EXPECT_TRUE(question->QuestionMode());
    EXPECT_NE(TextsOf(shown).find("No exports without deleting any file."), std::string::npos) << TextsOf(shown);
    EXPECT_EQ(QApplication::focusWidget(), question->cBtn[1]) << "the keys are on " << FocusName();
    EXPECT_TRUE(question->cBtn[1]->isDefault());
    QPushButton& no = *question->cBtn[1];
    EXPECT_TRUE(no.rect().contains(no.mapFromGlobal(QCursor::pos()))) << "the pointer is not on No";
    walk.Step("question_empty_folder");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("space")));
    EXPECT_TRUE(WindowWalk::WaitUntil([&] { return !shown.isVisible(); }, 5)) << "Space left the question open";
    EXPECT_EQ(Dialog().DialogResult, 0) << "Space answered Yes";
    walk.WhenShown("the export report", [&](QWidget&) {
      walk.Step("export_report");
      EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
    }, 60);
  });
  ASSERT_TRUE(walk.Click(*main.ExportForm->StartButton, "Start export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !ExportRun().ExportRunning; }, 60));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5));
  EXPECT_TRUE(asked);
  EXPECT_EQ(Dialog().DialogResult, -1);  // the report's one button
  EXPECT_TRUE(fs::exists(exports_ / "notes.txt")) << "Space emptied the user's export folder";
  EXPECT_TRUE(fs::exists(exports_ / "My own design.uxs")) << "Space emptied the user's export folder";
  int files = 0;
  for ([[maybe_unused]] const fs::directory_entry& file : fs::directory_iterator(exports_)) ++files;
  EXPECT_GT(files, 2) << "the export wrote nothing";
  WindowWalk::Settle(800);
  walk.Step("exported_files_kept");
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export (closes)"));
  WindowWalk::Settle(1000);

  // Escape closes the favourite folders as their Close does.
  const std::string browsed = Setting().ReadPath;
  walk.WhenShown("the favourite folders", [&](QWidget&) {
    walk.Step("favourites");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Escape")));
  });
  ASSERT_TRUE(walk.Click(*main.cBtn[19], "Select (the favourite folders)"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }));
  EXPECT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5))
      << "Escape left the favourite folders open";
  EXPECT_EQ(Setting().ReadPath, browsed);
  WindowWalk::Settle(800);
  walk.Step("favourites_closed");

  // Escape closes the rename dialog as Cancel does: the file keeps its name.
  {
    const QList<QListWidgetItem*> rows = main.cD0Fil->findItems(QStringLiteral("Flower.uxs"), Qt::MatchFixedString);
    ASSERT_FALSE(rows.isEmpty());
    const QPoint row = main.cD0Fil->viewport()->mapToGlobal(main.cD0Fil->visualItemRect(rows.front()).center());
    walk.WhenShown("the file list's menu", [&](QWidget& shown) {
      auto* menu = qobject_cast<QMenu*>(&shown);
      ASSERT_NE(menu, nullptr);
      walk.Step("file_menu");
      QAction* rename = menu->findChild<QAction*>(QStringLiteral("m_opt(1)"));
      ASSERT_NE(rename, nullptr);
      ASSERT_TRUE(rename->isEnabled());
      EXPECT_TRUE(WindowWalk::PointerClickAt(menu->mapToGlobal(menu->actionGeometry(rename).center())));
      EXPECT_TRUE(WindowWalk::WaitUntil([&] { return !menu->isVisible(); }, 5));
      walk.WhenShown("the rename dialog", [&](QWidget&) {
        walk.Step("rename");
        EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Escape")));
      });
    });
    ASSERT_TRUE(QProcess::startDetached(
        QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(row.x()),
                                    QString::number(row.y()), QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 30));
    EXPECT_TRUE(WindowWalk::WaitUntil(
        [] { return QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr; },
        5))
        << "Escape left the rename dialog open";
    EXPECT_TRUE(fs::exists(tree_ / "Flower.uxs"));
    EXPECT_EQ(Dialog().DialogResult, 0);
    WindowWalk::Settle(800);
    walk.Step("rename_closed");
  }

  // The thumbnail sheet: Alt+S and Space press nothing hidden behind it
  // (the favourites' Select button), and Escape closes it.
  ASSERT_TRUE(walk.PointerClick(*main.cBtn[31], "Stitch files"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Thmb->isVisible(); }, 10));
  WindowWalk::Settle(2000);
  walk.Step("thumbnails");
  ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("alt+s")));
  ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("space")));
  WindowWalk::Settle(1000);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a key pressed a hidden button";
  EXPECT_TRUE(MainState().ThumbnailViewActive);  // the screen as the step before
  ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("Escape")));
  EXPECT_TRUE(WindowWalk::WaitUntil([] { return !MainState().ThumbnailViewActive; }, 5))
      << "Escape left the thumbnail sheet open";
  EXPECT_FALSE(main.cD0Thmb->isVisible());
  WindowWalk::Settle(1000);
  walk.Step("thumbnails_closed");

  ASSERT_TRUE(walk.PointerClick(*main.cBtn[0], "Quit"));
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.Unloaded(); }));
}

}  // namespace
