// The export panel's option lists walked with quick keys of the X server's
// keyboard, under a window manager (openbox, on the test's own X server):
// the format list down past the boards refused for a palette the program
// lacks, the cross shapes down to "User shape", whose dialog opens in the
// middle of the keys, and more keys from where the dialog left the focus.
// None reaches the browsing page the panel covers: its drive, folder and
// file stay, and Start export writes the design shown. Each step leaves a
// picture in the build folder (window-walk-panel-keys/).

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/export_panel.h"
#include "commands/forms/cross_shape_dialog.h"
#include "commands/forms/export_panel_form.h"
#include "mainwindow/forms/main_form.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "platform/widgets/application.h"
#include "services/settings.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExpCode = 2050;
constexpr int kPalettePage = 4;  // the page of a format whose palette is missing

// Presses the keys one after the other while the program takes none: they
// reach it together, as a quick user's do.
bool PressKeys(const std::vector<const char*>& keys) {
  for (const char* key : keys) {
    if (!WindowWalk::PressKey(QString::fromUtf8(key))) return false;
  }
  return true;
}

// Counts the keys of the X server's keyboard the program has handled: each
// press reaches a window of the program once, and is handled before the
// count is read again. Modifiers alone are no keys of their own.
class KeysHandled final : public QObject {
 public:
  KeysHandled() { QCoreApplication::instance()->installEventFilter(this); }
  ~KeysHandled() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) ++count;
    return false;
  }
  int count = 0;
};

// The list takes the keys as Tab gives them (a click would open it).
bool TakeTheKeys(QComboBox& list) {
  list.setFocus(Qt::TabFocusReason);
  return WindowWalk::WaitUntil([&list] { return list.hasFocus(); }, 10);
}

class WindowWalkPanelKeysTest : public ExportWalkTest {
 protected:
  void SetUp() override { SetUpWalk({"Flower.uxs", "Sampler.uxs"}); }
};

TEST_F(WindowWalkPanelKeysTest, KeysThroughTheShapeDialogStayOnTheExportPanel) {
  const TestWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Failure().toStdString();
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-panel-keys")));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / "Sampler.uxs", true));
  walk.Step("start");
  const std::string shown = MainState().CurrentPatternPath;
  ASSERT_EQ(fs::path(shown).filename(), "Sampler.uxs");
  const std::string read_path = Setting().ReadPath;
  const QString drive = main.cD0Drv->currentText();
  const QWidget* const browsing[] = {main.cBtn[19], main.cBtn[33], main.cD0Drv, main.cD0Dir, main.cD0Fil,
                                     main.cD0Ver,   main.cD0Lib,   main.cBtn[31], main.cBtn[11]};
  const auto browsing_page_untouched = [&](const std::string& step) {
    const QWidget* focus = QApplication::focusWidget();
    for (const QWidget* control : browsing) {
      EXPECT_NE(focus, control) << step << ": the keys are on " << control->objectName().toStdString();
      EXPECT_FALSE(control->isVisible()) << step << ": " << control->objectName().toStdString()
                                         << " shows under the panel";
    }
    EXPECT_EQ(Setting().ReadPath, read_path) << step;
    EXPECT_EQ(main.cD0Drv->currentText(), drive) << step;
    EXPECT_EQ(MainState().CurrentPatternPath, shown) << step;
  };

  Setting().ExportTo = exports_.string();
  Setting().ExportAs = 1;  // the format list's first entry
  Setting().KeepName = true;
  Setting().AllFiles = false;
  Setting().CleanOut = false;
  Setting().EmbStyle = 0;
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  WindowWalk::Settle(1000);
  ASSERT_TRUE(walk.Click(*main.cSec[1], "More"));
  WindowWalk::Settle(800);
  ExportPanelForm& panel = *main.ExportForm;

  // The format list takes the keys, as Tab would give them; quick Down keys to
  // ".exp" pass the boards of a palette the program lacks, whose page is
  // drawn under the panel.
  QComboBox& formats = *panel.List(ExportList::kFormat);
  ASSERT_TRUE(TakeTheKeys(formats));
  int exp_row = -1;
  for (int i = 0; i < static_cast<int>(ExportPanel().FormatItems.size()); ++i)
    if (ExportPanel().FormatItems[static_cast<std::size_t>(i)].ExportCode == kExpCode) exp_row = i;
  ASSERT_GT(exp_row, formats.currentIndex());
  ASSERT_TRUE(PressKeys(std::vector<const char*>(static_cast<std::size_t>(exp_row - formats.currentIndex()), "Down")));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return Setting().ExportAs == kExpCode; }));
  ASSERT_EQ(MainState().LastInfoPageMode, kPalettePage) << "no refused format was passed";
  WindowWalk::Settle(500);
  walk.Step("exp_chosen");
  browsing_page_untouched("the format list");

  // The cross shapes: Down past "User shape" opens the shape dialog in the
  // middle of the keys; the dialog takes the rest, Escape closes it.
  QComboBox& shapes = *panel.List(ExportList::kShape);
  ASSERT_TRUE(TakeTheKeys(shapes));
  walk.WhenShown("the cross shape dialog", [&](QWidget& shown_window) {
    EXPECT_NE(dynamic_cast<CrossShapeDialog*>(&shown_window), nullptr) << TextsOf(shown_window);
    walk.Step("shape_dialog");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Escape")));
  }, 30);
  ASSERT_TRUE(PressKeys({"Up", "Up", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"}));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 30));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return QApplication::activeWindow() == &main; }, 10));
  WindowWalk::Settle(500);
  ASSERT_EQ(shapes.currentIndex(), 5);  // "User shape"
  walk.Step("dialog_closed");
  browsing_page_untouched("the dialog closed");

  // More quick keys from where the dialog left the focus.
  // The page is looked at once the program has handled every key.
  const std::vector<const char*> keys = {"Tab",   "Tab",       "Tab",       "Down", "Down",  "Tab",   "Down",
                                         "Down",  "Right",     "Down",      "Left", "Up",    "Tab",   "Down",
                                         "Down",  "shift+Tab", "shift+Tab", "Up",   "Right", "Right", "Down"};
  const KeysHandled handled;
  ASSERT_TRUE(PressKeys(keys));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return handled.count >= static_cast<int>(keys.size()); }))
      << handled.count << " of " << keys.size() << " keys handled";
  EXPECT_EQ(handled.count, static_cast<int>(keys.size()));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("keys_walked");
  browsing_page_untouched("the keys after the dialog");
  ASSERT_EQ(QApplication::activeModalWidget(), nullptr);

  // Start export writes the design shown, under its own name, in the
  // format the keys left chosen.
  walk.WhenShown("the export report", [&](QWidget&) {
    walk.Step("export_report");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
  }, 60);
  ASSERT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("alt+x")));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !ExportRun().ExportRunning; }, 60));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5));
  EXPECT_EQ(ExportRun().ExportedCount, 1);
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(exports_)) written.push_back(entry.path().filename().string());
  ASSERT_FALSE(written.empty());
  for (const std::string& name : written) EXPECT_EQ(fs::path(name).stem(), "Sampler") << name;

  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export (closes)"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Fil->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("panel_closed");
  ASSERT_NE(main.cD0Fil->currentItem(), nullptr);
  EXPECT_EQ(main.cD0Fil->currentItem()->text(), QStringLiteral("Sampler.uxs"));
  EXPECT_EQ(Setting().ReadPath, read_path);
  EXPECT_EQ(main.cD0Drv->currentText(), drive);
}

}  // namespace
