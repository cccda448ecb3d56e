// A click on a button right after a drop-down list was closed by Escape or
// Return, made before the program got to that key (a busy program: the
// list still held the pointer, and the window system sent the click to
// it), under a window manager (openbox, on the test's own X server) with
// the X server's keyboard and pointer: Start export after the export
// format list closed writes the design, Close of the general options after
// the archives list closed closes them, each at the first click. Each step
// leaves a picture in the build folder (window-walk-closed-list/).
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>

#include "commands/export_panel.h"
#include "commands/forms/export_panel_form.h"
#include "commands/forms/options_panel_form.h"
#include "mainwindow/forms/main_form.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "platform/widgets/application.h"
#include "services/settings.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

class WindowWalkClosedListTest : public ExportWalkTest {
 protected:
  void SetUp() override { SetUpWalk({"Sampler.uxs"}); }

  // Opens the list with a click of the X server's pointer, then closes it
  // with `key` and clicks `button`, both made while the program takes no
  // input: the list holds the pointer until the program gets to the key
  // (the list may cover the button meanwhile). `then` runs once both were
  // made, before the program gets to them.
  static void CloseAndClick(WindowWalk& walk, QComboBox& list, const char* key, QPushButton& button,
                            const std::function<void()>& then = {}) {
    ASSERT_TRUE(walk.PointerClick(list, list.objectName().toStdString()));
    ASSERT_TRUE(WindowWalk::WaitUntil([] {
      const QWidget* open = QApplication::activePopupWidget();
      return open != nullptr && open->isVisible();
    }));
    const QPoint at = button.mapToGlobal(button.rect().center());
    // The X server has the list's hold on the pointer.
    WindowWalk::InputArrived();
    walk.Step(std::string("list_open_") + key);
    QProcess typed;
    typed.start(QStringLiteral("xdotool"), {"key", key, "mousemove", "--sync", QString::number(at.x()),
                                            QString::number(at.y()), "click", "1"});
    // Waiting for the process turns no event loop.
    ASSERT_TRUE(typed.waitForFinished(30000 * WindowWalk::kBusyPace));
    ASSERT_EQ(typed.exitCode(), 0) << typed.readAllStandardError().toStdString();
    if (then) then();
    WindowWalk::InputArrived();
  }
};

TEST_F(WindowWalkClosedListTest, AClickRightAfterAListClosedByEscapeOrReturnIsTaken) {
  const TestWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Failure().toStdString();
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-closed-list")));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / "Sampler.uxs", true));
  walk.Step("start");
  Setting().ExportTo = exports_.string();
  Setting().ExportAs = 1;  // the format list's first entry
  Setting().KeepName = true;
  Setting().AllFiles = false;
  Setting().CleanOut = false;
  ASSERT_TRUE(walk.PointerClick(*main.cBtn[2], "Export"));
  QPushButton& start = *main.ExportForm->StartButton;
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return start.isVisible(); }));
  QComboBox& formats = *main.ExportForm->List(ExportList::kFormat);
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return formats.isVisible(); }));
  const int format = Setting().ExportAs;
  for (const char* key : {"Escape", "Return"}) {
    SCOPED_TRACE(std::string("the format list closed by ") + key);
    CloseAndClick(walk, formats, key, start, [&] {
      walk.WhenShown("the export report", [&](QWidget&) {
        walk.Step(std::string("export_report_") + key);
        EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
      }, 60);
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !ExportRun().ExportRunning; }, 20))
        << "Start export did not start";
    ASSERT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5));
    EXPECT_EQ(ExportRun().ExportedCount, 1);
    EXPECT_EQ(Setting().ExportAs, format) << "the list's choice changed";
    int written = 0;
    for (const auto& entry : fs::directory_iterator(exports_)) {
      ++written;
      fs::remove(entry.path());
    }
    EXPECT_GT(written, 0) << "nothing was written";
  }
  // The report put the pointer on the panel's opener: a click there at once
  // would be the rest of one aimed elsewhere.
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export (closes)"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Fil->isVisible(); }));

  QComboBox& archives = *main.OptionsForm->List(OptionList::kArchives);
  QPushButton& options = *main.cBtn[10];
  for (const char* key : {"Escape", "Return"}) {
    SCOPED_TRACE(std::string("the archives list closed by ") + key);
    ASSERT_TRUE(walk.PointerClick(options, "General options"));
    // The archives list shows on the wide panel.
    const auto shown = [&] {
      const QWidget* there = QApplication::widgetAt(archives.mapToGlobal(archives.rect().center()));
      return archives.isVisible() && (there == &archives || archives.isAncestorOf(there));
    };
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cSec[4]->isVisible() || shown(); }));
    if (!shown()) ASSERT_TRUE(walk.Click(*main.cSec[4], "More"));
    ASSERT_TRUE(WindowWalk::WaitUntil(shown));
    walk.Step(std::string("options_") + key);
    CloseAndClick(walk, archives, key, options);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WindowWalk::WaitUntil([&] { return !archives.isVisible() && main.cD0Fil->isVisible(); }, 10))
        << "Close did not close the general options";
    walk.Step(std::string("options_closed_") + key);
  }
  main.close();
}

}  // namespace
