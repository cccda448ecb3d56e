// A button's Alt letter acts as its key comes, under a window manager
// (openbox, on the test's own X server) with the X server's keys typed a
// few milliseconds apart: Alt+I opens the information box and the keys
// after it act there; Alt+E and Alt+R open their panel and the key after
// it acts in the panel, Alt+P's in the notice it shows first, also when
// the keys come in one read while the program was busy; the file list
// behind stays on its row; Alt+I and Tabs typed as the window comes up at
// start open the box and the Tabs act there. Each step leaves a
// picture in the build folder (window-walk-hot-keys/).
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStyleOption>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/command_window.h"
#include "commands/export_panel_view.h"
#include "commands/forms/export_panel_form.h"
#include "kit/event_turns.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "platform/widgets/application.h"
#include "platform/widgets/program_locations.h"
#include "platform/widgets/x11_connection.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

std::string HotKeyChart(int row) { return "0" + std::to_string(row + 1) + ".uxs"; }

// Closes the information box by its button.
void CloseTheBox(QWidget& box) {
  if (auto* close = box.findChild<QPushButton*>(QStringLiteral("cBtn(0)"))) {
    close->click();
  } else {
    box.close();
  }
}

// Whether the box shows which control has its keys, as it does once a key
// typed there moved them (the style draws the focus frame then).
bool ShowsWhereTheKeysAre(const QWidget& box) {
  const QWidget* focus = box.focusWidget();
  if (focus == nullptr) return false;
  QStyleOption shown;
  shown.initFrom(focus);
  return shown.state.testFlag(QStyle::State_KeyboardFocusChange);
}

// Counts the presses of a key that reach a control of a window that `in`
// takes (each press once, however far it travels up).
class KeyPressesReaching final : public QObject {
 public:
  KeyPressesReaching(int key, std::function<bool(const QWidget&)> in) : key_(key), in_(std::move(in)) {
    qApp->installEventFilter(this);
  }
  ~KeyPressesReaching() override { qApp->removeEventFilter(this); }
  int presses() const { return static_cast<int>(seen_.size()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* control = qobject_cast<const QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && control != nullptr && in_(*control)) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == key_) seen_.insert(reinterpret_cast<quintptr>(event) ^ key->timestamp());
    }
    return false;
  }

 private:
  int key_;
  std::function<bool(const QWidget&)> in_;
  QSet<quintptr> seen_;
};

class WindowWalkHotKeysTest : public WalkOnTheSuiteManager {
 protected:
  void SetUp() override {
    WalkOnTheSuiteManager::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EndTheQuitRequest();
    tree_ = WindowWalk::UsePrivateFolders(temp_.Path());
    for (int row = 0; row < 4; ++row)
      fs::copy_file(ProgramFolder() / "Samples" / "Sampler.uxs", tree_ / HotKeyChart(row));
  }
  void TearDown() override { ResetProgramState(); }

  // The file list highlights the first row and shows its file.
  static bool OnTheFirstRow(MainForm& main) {
    return main.cD0Fil->currentRow() == 0 && MainState().CurrentPatternPath.ends_with(HotKeyChart(0));
  }

  TempFolder temp_;
  fs::path tree_;
};

// Types the keys (xdotool's arguments) while the program is busy, so that
// they all come to it in one read, each behind the one before; false when
// xdotool failed.
bool TypedWhileBusy(const QStringList& keys) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), keys);
  // Waits without turning the event loop: nothing from the window system is
  // handled meanwhile.
  if (!xdotool.waitForFinished(WindowWalk::kBusyPace * 20000) || xdotool.exitStatus() != QProcess::NormalExit ||
      xdotool.exitCode() != 0)
    return false;
  // A round trip: the keys the X server made are read before its answer.
  if (xcb_connection_t* x = X11Connection()) free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
  return true;
}

// Alt+I and two Downs, 10 or 30 ms apart, or typed while the program is
// busy: the box opens, both Downs reach it, and the list behind stays on its
// row. Alt+I and Escape: the box closes.
TEST_F(WindowWalkHotKeysTest, TheKeysAfterAltIActInTheInformationBox) {
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-hot-keys")) + QStringLiteral("/information"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / HotKeyChart(0), true, 1500));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Fil->hasFocus() && OnTheFirstRow(main); }));
  walk.Step("start");
  const struct {
    const char* delay;
    bool busy;
  } typings[] = {{"10", false}, {"30", false}, {"10", true}};
  for (const auto& typing : typings) {
    // (Named apart: a lambda may not take a structured binding.)
    const char* const delay = typing.delay;
    const bool busy = typing.busy;
    SCOPED_TRACE(std::string("keys ") + delay + " ms apart" + (busy ? ", the program busy" : ""));
    const KeyPressesReaching downs(Qt::Key_Down, [&](const QWidget& control) { return control.window() != &main; });
    bool reached = false;
    bool shows = false;
    walk.WhenShown("the information box", [&](QWidget& box) {
      reached = WindowWalk::WaitUntil([&] { return downs.presses() == 2; }, 5);
      shows = ShowsWhereTheKeysAre(box);
      walk.Step(std::string("box_") + delay + (busy ? "_busy" : ""));
      CloseTheBox(box);
    });
    const QStringList keys{"key", "--delay", delay, "alt+i", "Down", "Down"};
    ASSERT_TRUE(busy ? TypedWhileBusy(keys) : WindowWalk::Xdotool(keys));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(reached) << downs.presses() << " of the 2 Downs reached the box";
    EXPECT_TRUE(shows) << "the box does not show which control has the keys";
    EXPECT_TRUE(OnTheFirstRow(main)) << "the list behind moved to row " << main.cD0Fil->currentRow();
    walk.Step(std::string("closed_") + delay + (busy ? "_busy" : ""));
    ASSERT_TRUE(WindowWalk::ActivateWindow(main));
    main.cD0Fil->setFocus();
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Fil->hasFocus(); }));
  }
  // Escape typed right after Alt+I closes the box.
  int shown = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget()->isVisible()) shown = 1;
  });
  watch.start(1);
  ASSERT_TRUE(WindowWalk::Xdotool({"key", "--delay", "20", "alt+i", "Escape"}));
  WindowWalk::InputArrived();
  const bool closed = WindowWalk::WaitUntil([&] { return shown == 1 && QApplication::activeModalWidget() == nullptr; }, 5);
  if (QWidget* box = QApplication::activeModalWidget()) CloseTheBox(*box);
  EXPECT_TRUE(closed) << (shown == 1 ? "Escape did not close the box" : "the box did not show");
  EXPECT_TRUE(OnTheFirstRow(main));
  main.close();
}

// Alt+I and two Tabs typed 20 ms apart as soon as the window shows at
// start, while the start goes on (the folder listed, the pattern drawn, the
// layout): the box opens, both Tabs reach it and move its keys on from its
// default button, and the file list stays on its row.
TEST_F(WindowWalkHotKeysTest, TheTabsAfterAltITypedAtStartActInTheInformationBox) {
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-hot-keys")) + QStringLiteral("/start"));
  const ApplicationPorts ports;
  MainForm main;
  const KeyPressesReaching tabs(Qt::Key_Tab, [&](const QWidget& control) { return control.window() != &main; });
  bool reached = false;
  bool focus_shows = false;
  QString keys_on;
  walk.WhenShown("the information box", [&](QWidget& box) {
    reached = WindowWalk::WaitUntil([&] { return tabs.presses() == 2; }, 5);
    // The keys went on from the box's default button.
    if (QWidget* focus = box.focusWidget()) keys_on = focus->objectName();
    focus_shows = ShowsWhereTheKeysAre(box);
    walk.Step("box");
    CloseTheBox(box);
  });
  bool typed = false;
  QTimer shows;
  QObject::connect(&shows, &QTimer::timeout, [&] {
    if (typed || !main.isVisible()) return;
    typed = QProcess::startDetached(QStringLiteral("xdotool"),
                                    {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20"),
                                     QStringLiteral("alt+i"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    shows.stop();
  });
  shows.start(1);
  ASSERT_TRUE(StartWalkWindow(main, tree_ / HotKeyChart(0), true, 0));
  ASSERT_TRUE(typed) << "the keys were not typed as the window showed";
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_TRUE(reached) << tabs.presses() << " of the 2 Tabs reached the box";
  EXPECT_NE(keys_on, QStringLiteral("cBtn(0)")) << "the keys stayed on the box's default button";
  EXPECT_TRUE(focus_shows) << "the box does not show which control has the keys";
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return OnTheFirstRow(main); }));
  main.close();
}

// Alt+E, Alt+R or Alt+P and a Down, 20 ms apart (Alt+E also typed while the
// program is busy): the panel opens and the
// Down acts in it, on its first control (the export format one down), or
// in the notice the palette shows on its first opening; the list behind
// stays on its row.
TEST_F(WindowWalkHotKeysTest, TheKeyAfterAPanelsAltLetterActsInThePanel) {
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-hot-keys")) + QStringLiteral("/panels"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / HotKeyChart(0), true, 1500));
  walk.Step("start");
  QComboBox& formats = *main.ExportForm->List(ExportList::kFormat);
  // The list holds the export formats from the panel's first opening on.
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[kExportPanel]->isVisible(); }, 5));
  ASSERT_GE(formats.currentIndex(), 0);
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "the panel's opener"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return !main.Panels[kExportPanel]->isVisible(); }, 5));
  const struct {
    const char* keys;
    int panel;
    int opener;
    bool busy;
  } panels[] = {{"alt+e", kExportPanel, 2, false},
                {"alt+r", kPrintPanel, 9, false},
                {"alt+p", kPalettePanel, 4, false},
                {"alt+e", kExportPanel, 2, true}};
  for (const auto& panel : panels) {
    SCOPED_TRACE(std::string(panel.keys) + (panel.busy ? ", the program busy" : ""));
    const int format = formats.currentIndex();
    QWidget& shown = *main.Panels[static_cast<std::size_t>(panel.panel)];
    main.cD0Fil->setFocus();
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Fil->hasFocus() && OnTheFirstRow(main); }));
    const KeyPressesReaching downs(Qt::Key_Down, [&](const QWidget& control) {
      return shown.isAncestorOf(&control) || control.window() != &main;
    });
    // A notice the opening shows takes the Down, and is then closed.
    QString notice;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr || !box->isVisible() || downs.presses() == 0) return;
      notice = box->objectName();
      CloseTheBox(*box);
    });
    watch.start(1);
    const QStringList keys{"key", "--delay", "20", panel.keys, "Down"};
    ASSERT_TRUE(panel.busy ? TypedWhileBusy(keys) : WindowWalk::Xdotool(keys));
    WindowWalk::InputArrived();
    EXPECT_TRUE(WindowWalk::WaitUntil(
        [&] { return shown.isVisible() && downs.presses() == 1 && QApplication::activeModalWidget() == nullptr; }, 5))
        << "the panel " << (shown.isVisible() ? "shows" : "does not show") << "; Downs in it: " << downs.presses();
    watch.stop();
    if (notice.isEmpty()) {
      EXPECT_TRUE(shown.isAncestorOf(QApplication::focusWidget())) << "the keys are not in the panel";
      EXPECT_NE(QApplication::focusWidget(), main.cSec[static_cast<std::size_t>(panel.panel)])
          << "the keys are on the panel's More button";
    }
    if (panel.panel == kExportPanel) EXPECT_EQ(formats.currentIndex(), format + 1) << "the export format";
    EXPECT_TRUE(OnTheFirstRow(main)) << "the list behind moved to row " << main.cD0Fil->currentRow();
    walk.Step(std::string("panel_") + panel.keys + (panel.busy ? "_busy" : ""));
    ASSERT_TRUE(walk.Click(*main.cBtn[static_cast<std::size_t>(panel.opener)], "the panel's opener"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return !shown.isVisible(); }, 5));
  }
  main.close();
}

}  // namespace
