// The main window's keys under Qt offscreen: Escape leaves the thumbnail
// view, the controls the sheet hides take no key, and while a panel is open
// no two visible controls share an Alt letter.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "commands/command_state.h"
#include "kit/event_turns.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/heartbeat_timer.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/thumbnail_sheet.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "startup_fixture.h"

namespace {

class MainFormKeysTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    Thumbnails() = ThumbnailSheetState{};
    Heartbeat() = HeartbeatState{};
    WriteDmcTables();
  }
  void TearDown() override {
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    Thumbnails() = ThumbnailSheetState{};
    StartupTest::TearDown();
  }

  // The window stands, active, with its timer stopped and a list of files.
  static void Start(MainForm& main, const StartupInputs& inputs) {
    main.FormLoad(inputs);
    ASSERT_TRUE(MainState().MainWindowReady);
    main.cD0Tim->stop();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    for (int i = 0; i < 6; ++i) main.cD0Fil->addItem(QStringLiteral("File %1.uxs").arg(i));
  }
};

std::string FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName().toStdString() : std::string("nothing");
}

QWidget& KeyTarget(QWidget& window) {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? *focus : window;
}

// Escape leaves the view as closing the window does, wherever the focus is:
// on the sheet's size button or on a control the sheet hides.
TEST_F(MainFormKeysTest, EscapeLeavesTheThumbnailView) {
  MainForm main;
  Start(main, Inputs());
  for (const bool on_the_sheet : {true, false}) {
    SCOPED_TRACE(on_the_sheet ? "focus on the size button" : "focus on the thumbnails button");
    main.cD0Fil->setCurrentRow(2);
    main.ShowThumbnails(kThumbnailsEnter);
    ASSERT_TRUE(MainState().ThumbnailViewActive);
    (on_the_sheet ? main.cBtn[32] : main.cBtn[31])->setFocus();
    QTest::keyClick(&KeyTarget(main), Qt::Key_Escape);
    EXPECT_FALSE(MainState().ThumbnailViewActive);
    EXPECT_FALSE(main.cD0Thmb->isVisible());
    EXPECT_EQ(main.cD0Fil->currentRow(), 2);  // the file selected before
    EXPECT_TRUE(main.isVisible());
  }
  // Without the view Escape does nothing to the window.
  QTest::keyClick(&KeyTarget(main), Qt::Key_Escape);
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(MainState().Quitting);
  main.close();
}

// With the sheet shown, the Alt letters of the controls it hides do
// nothing, and a key for a hidden control that kept the focus presses it not.
TEST_F(MainFormKeysTest, TheControlsUnderTheSheetTakeNoKey) {
  MainForm main;
  Start(main, Inputs());
  main.cBtn[19]->setEnabled(true);  // Select, the favourite folders
  main.ShowThumbnails(kThumbnailsEnter);
  ASSERT_TRUE(MainState().ThumbnailViewActive);
  int dialogs = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ++dialogs;
      dialog->done(0);
    }
  });
  watch.start(50);
  // The keys are judged once no button is held down for one.
  const auto no_click_under_way = [&main] {
    for (int index = 0; index < MainForm::kButtonCount; ++index) {
      const QPushButton* button = main.cBtn[static_cast<std::size_t>(index)];
      if (button != nullptr && button->isDown()) return false;
    }
    return true;
  };
  main.cD0Fil->setFocus();  // the file list, under the sheet
  QTest::keyClick(&KeyTarget(main), Qt::Key_S, Qt::AltModifier);
  EXPECT_NE(QApplication::focusWidget(), main.cBtn[19]) << "Alt+S went to the hidden Select button";
  QTest::keyClick(&KeyTarget(main), Qt::Key_Space);
  ASSERT_TRUE(TurnUntil(no_click_under_way));
  EXPECT_EQ(dialogs, 0) << "a hidden button opened a dialog; the focus is on " << FocusName();
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  QTest::keyClick(&KeyTarget(main), Qt::Key_Q, Qt::AltModifier);  // Quit, hidden
  ASSERT_TRUE(TurnUntil(no_click_under_way));
  EXPECT_FALSE(MainState().Quitting);
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  // Return, Enter and Space on a hidden button that kept the focus (Return
  // and Enter would press the window's default button, which it is then).
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    main.cBtn[19]->setFocus();
    QTest::keyClick(&KeyTarget(main), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    ASSERT_TRUE(TurnUntil(no_click_under_way));
    EXPECT_EQ(dialogs, 0) << "key " << key << " pressed the hidden Select button";
    dialogs = 0;
  }
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  watch.stop();
  // The view left, the same keys reach the controls again.
  main.LeaveThumbnails();
  QTest::keyClick(&KeyTarget(main), Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), main.cBtn[19]) << "Alt+S after the view reached " << FocusName();
  main.close();
}

// The Alt letter of each shown control that takes one: buttons and check
// boxes by their captions, labels by the control they name.
std::multimap<QString, QString> ShownAltLetters(QWidget& window) {
  std::multimap<QString, QString> letters;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->buddy() != nullptr)
      text = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
    const QKeySequence letter = QKeySequence::mnemonic(text);
    if (!letter.isEmpty()) letters.emplace(letter.toString(), text);
  }
  return letters;
}

std::string Clashes(const std::multimap<QString, QString>& letters) {
  std::string clashes;
  for (auto it = letters.begin(); it != letters.end();) {
    const auto range = letters.equal_range(it->first);
    if (std::distance(range.first, range.second) > 1) {
      clashes += "\n  " + it->first.toStdString() + ":";
      for (auto same = range.first; same != range.second; ++same) clashes += " \"" + same->second.toStdString() + "\"";
    }
    it = range.second;
  }
  return clashes;
}

TEST_F(MainFormKeysTest, NoTwoShownControlsShareAnAltLetterWhileAPanelIsOpen) {
  MainForm main;
  Start(main, Inputs());
  struct PanelCase {
    int command;
    int panel;
    const char* name;
    // Buttons the panel shows only at times, which nothing done here would
    // show: the palette's page buttons stand for a palette of several
    // pages, the search's Report for a search done.
    std::vector<int> shown_for_some;
  };
  const PanelCase panels[] = {{2, 1, "export", {}},  {4, 2, "palette", {5, 6}}, {8, 3, "notes", {}},
                              {10, 4, "options", {}}, {9, 5, "print", {}},       {14, 6, "search", {15}}};
  for (const PanelCase& p : panels) {
    SCOPED_TRACE(p.name);
    QPushButton& opener = *main.cBtn[static_cast<std::size_t>(p.command)];
    opener.setEnabled(true);
    QTest::mouseClick(&opener, Qt::LeftButton);
    ASSERT_TRUE(main.Panels[static_cast<std::size_t>(p.panel)]->isVisible());
    for (int index : p.shown_for_some) main.cBtn[static_cast<std::size_t>(index)]->show();
    EXPECT_EQ(Clashes(ShownAltLetters(main)), "") << "the " << p.name << " panel";
    // Its wider part too, where it has one.
    for (QPushButton* more : main.cSec) {
      if (more == nullptr || !more->isVisible()) continue;
      QTest::mouseClick(more, Qt::LeftButton);
      EXPECT_EQ(Clashes(ShownAltLetters(main)), "") << "the " << p.name << " panel, widened";
      QTest::mouseClick(more, Qt::LeftButton);
    }
    QTest::mouseClick(&opener, Qt::LeftButton);
    EXPECT_FALSE(main.Panels[static_cast<std::size_t>(p.panel)]->isVisible());
  }
  main.close();
}

}  // namespace
