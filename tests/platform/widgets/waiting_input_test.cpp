// Keys and clicks the window system hands to a window while it is held
// wait, in the order made, with their shortcuts, and are handed over once it
// is free: each key to what has the keys in its turn (a dialog an earlier
// key opened takes the keys after it), none to another control when the one
// it was typed for has gone, none typed for the window to a dialog the
// program opened over it meanwhile; each click where it was made when what
// lay there before the layout lies there still, else nowhere; nothing is
// handed over inside a load that takes no input. A button's Alt letter
// presses it in its turn, and the keys after it go in what it opened, so
// none starts a command inside the wait of one a later key started.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <deque>
#include <utility>
#include <vector>

#include "kit/event_turns.h"
#include "platform/widgets/qt_busy_port.h"
#include "platform/widgets/waiting_input.h"
#include "services/busy_cursor.h"
#include "services/pointer_move_clicks.h"

namespace {

PointerMoveClicks::Clock::time_point waiting_input_now{};
PointerMoveClicks::Clock::time_point WaitingInputNow() { return waiting_input_now; }

class WaitingInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PointerMoves().SetTimeSource(&WaitingInputNow);
    waiting_input_now = PointerMoveClicks::Clock::time_point{} + std::chrono::hours(1);
    window_.setGeometry(100, 100, 400, 300);
    // The window's own list, and a panel's list beside it.
    list_ = new QListWidget(&window_);
    list_->setGeometry(10, 10, 150, 200);
    panel_ = new QWidget(&window_);
    panel_->setGeometry(200, 10, 150, 200);
    panel_list_ = new QListWidget(panel_);
    panel_list_->setGeometry(0, 0, 150, 200);
    for (QListWidget* list : {list_, panel_list_}) {
      for (int row = 0; row < 40; ++row) list->addItem(QString::number(row));
      list->setCurrentRow(0);
    }
    auto* shortcut = new QAction(&window_);
    shortcut->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    window_.addAction(shortcut);
    QObject::connect(shortcut, &QAction::triggered, [this] { shortcut_row_ = list_->currentRow(); });
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    QApplication::setActiveWindow(&window_);
    list_->setFocus();
  }
  void TearDown() override { PointerMoves() = PointerMoveClicks{}; }

  // A key as the window system hands it to the window.
  void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window_.windowHandle(), key, modifiers);
  }
  // A click at a point of the window as the window system hands it to the
  // window, made at `made` of the events' clock.
  void ClickAt(QPoint at, PointerMoveClicks::EventTime made) {
    QTest::lastMouseTimestamp = static_cast<int>(made) - 1;
    QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  }

  QWidget window_;
  QListWidget* list_ = nullptr;
  QWidget* panel_ = nullptr;
  QListWidget* panel_list_ = nullptr;
  int shortcut_row_ = -1;
  bool held_ = false;
};

TEST_F(WaitingInputTest, KeysTypedWhileTheWindowIsHeldAreHandedOverInOrderOnceItIsFree) {
  WaitingInput keys(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
  QtBusyPort busy;
  SetBusyPort(&busy);
  Type(Qt::Key_Down);
  EXPECT_EQ(list_->currentRow(), 1) << "a free window takes its keys at once";
  held_ = true;
  Type(Qt::Key_Down);
  Type(Qt::Key_Down);
  Type(Qt::Key_X, Qt::AltModifier);
  Type(Qt::Key_Down);
  EXPECT_EQ(list_->currentRow(), 1);
  EXPECT_EQ(shortcut_row_, -1) << "the shortcut was taken while the window was held";
  EXPECT_EQ(keys.Waiting(), 10u);  // presses and releases, Alt's too
  keys.HandOver();
  EXPECT_EQ(list_->currentRow(), 1) << "handed over while the window is held";
  held_ = false;
  // Typed once the window is free, but while the others wait: after them.
  Type(Qt::Key_Up);
  EXPECT_EQ(list_->currentRow(), 1);
  {
    // A load that lets the window draw but takes no input.
    const UserInputWaits load;
    keys.HandOver();
    EXPECT_EQ(list_->currentRow(), 1) << "handed over inside a load";
  }
  keys.HandOver();
  EXPECT_EQ(keys.Waiting(), 0u);
  EXPECT_EQ(shortcut_row_, 3) << "the shortcut came out of order";
  EXPECT_EQ(list_->currentRow(), 3);
  Type(Qt::Key_Down);
  EXPECT_EQ(list_->currentRow(), 4);
  SetBusyPort(nullptr);
}

// While the keys wait, a key opens a dialog: the keys after it go to the
// dialog's list, in order, and nothing to the window under it.
TEST_F(WaitingInputTest, KeysAfterOneThatOpensADialogGoToTheDialog) {
  WaitingInput keys(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
  QDialog dialog(&window_);
  QListWidget rows(&dialog);
  for (int row = 0; row < 5; ++row) rows.addItem(QString::number(row));
  rows.setCurrentRow(0);
  rows.setFocus();
  auto* opens = new QAction(&window_);
  opens->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
  window_.addAction(opens);
  QObject::connect(opens, &QAction::triggered, [&] {
    // The dialog ends once its list has had the keys, or after a limit only
    // a failing test meets.
    QTimer::singleShot(0, &dialog, [&] {
      EXPECT_TRUE(TurnUntil([&] { return rows.currentRow() == 2; }, 30)) << "row " << rows.currentRow();
      dialog.reject();
    });
    dialog.exec();
  });
  held_ = true;
  Type(Qt::Key_D, Qt::AltModifier);
  Type(Qt::Key_Down);
  Type(Qt::Key_Down);
  held_ = false;
  keys.HandOver();
  EXPECT_EQ(rows.currentRow(), 2);
  EXPECT_EQ(list_->currentRow(), 0) << "the dialog's keys reached the window under it";
  EXPECT_EQ(keys.Waiting(), 0u);
}

// A dialog a button opens: a list with the keys and two buttons. It ends on
// Escape, or once `done` holds, or after a limit only a failing test meets.
class ListDialog {
 public:
  explicit ListDialog(QWidget& window) : dialog_(&window), rows_(&dialog_), first_(&dialog_), second_(&dialog_) {
    for (int row = 0; row < 5; ++row) rows_.addItem(QString::number(row));
    rows_.setCurrentRow(0);
    rows_.setGeometry(0, 0, 100, 100);
    first_.setGeometry(0, 110, 50, 20);
    second_.setGeometry(60, 110, 50, 20);
    rows_.setFocus();
  }
  // Runs the dialog until `done` holds or Escape ends it: whether it did.
  bool Run(const std::function<bool()>& done) {
    ++opened_;
    bool held = false;
    QTimer::singleShot(0, &dialog_, [&] {
      held = TurnUntil([&] { return !dialog_.isVisible() || done(); }, 30);
      if (dialog_.isVisible()) dialog_.done(QDialog::Accepted);
    });
    return dialog_.exec() == QDialog::Rejected || held;
  }

  QDialog dialog_;
  QListWidget rows_;
  QPushButton first_;
  QPushButton second_;
  int opened_ = 0;
};

// Keys typed together: each press and release as the window system hands
// it, in a turn of its own, to the window that has the keys (a dialog once
// the window system gave it the keys; `window` again once the dialog has
// gone, as a window manager does), whatever an earlier one opened.
struct KeyEvent {
  QEvent::Type type;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

std::deque<KeyEvent> Typed(const std::deque<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys) {
  std::deque<KeyEvent> events;
  for (const auto& [key, modifiers] : keys) {
    const QString text = key == Qt::Key_Tab ? QStringLiteral("\t")
                         : key == Qt::Key_Escape ? QStringLiteral("\x1b")
                         : (key >= Qt::Key_A && key <= Qt::Key_Z) ? QString(QChar(key - Qt::Key_A + 'a'))
                                                                   : QString();
    if (modifiers & Qt::AltModifier) events.push_back({QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, {}});
    events.push_back({QEvent::KeyPress, key, modifiers, text});
    events.push_back({QEvent::KeyRelease, key, modifiers, text});
    if (modifiers & Qt::AltModifier) events.push_back({QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, {}});
  }
  return events;
}

void TypeTogether(QWidget& home, std::deque<KeyEvent> events, bool& typed) {
  typed = events.empty();
  if (typed) return;
  QTimer::singleShot(0, [&home, events = std::move(events), &typed]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* window = QGuiApplication::focusWindow();
    if (modal == nullptr && window == nullptr) home.activateWindow();
    if ((modal != nullptr && !modal->isActiveWindow()) || window == nullptr) {
      TypeTogether(home, std::move(events), typed);
      return;
    }
    const KeyEvent event = events.front();
    events.pop_front();
    TypeTogether(home, std::move(events), typed);
    qt_handleKeyEvent(window, event.type, event.key, event.modifiers, event.text);
  });
}

// A button's Alt letter presses it as its key comes: Alt+I's dialog and
// Alt+E's panel take the keys typed right after, and the window's list
// behind stays on its row.
TEST_F(WaitingInputTest, AHotKeyPressesItsButtonInItsTurnAndTheKeysAfterItActInWhatItOpened) {
  WaitingInput keys(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
  ListDialog dialog(window_);
  std::function<bool()> done;
  bool ended = false;
  QPushButton information(QStringLiteral("&Information"), &window_);
  information.setGeometry(10, 220, 80, 20);
  information.show();
  QObject::connect(&information, &QPushButton::clicked, [&] { ended = dialog.Run(done); });
  QPushButton exports(QStringLiteral("&Export"), &window_);
  exports.setGeometry(100, 220, 80, 20);
  exports.show();
  QObject::connect(&exports, &QPushButton::clicked, [&] {
    panel_->show();
    panel_list_->setFocus();
  });
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const struct {
    const char* typed;
    std::deque<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::function<bool()> done;
  } cases[] = {
      {"Alt+I Down Down", {{Qt::Key_I, Qt::AltModifier}, {Qt::Key_Down, none}, {Qt::Key_Down, none}},
       [&] { return dialog.rows_.currentRow() == 2; }},
      {"Alt+I Escape", {{Qt::Key_I, Qt::AltModifier}, {Qt::Key_Escape, none}}, [] { return false; }},
      {"Alt+I Tab Tab", {{Qt::Key_I, Qt::AltModifier}, {Qt::Key_Tab, none}, {Qt::Key_Tab, none}},
       [&] { return dialog.second_.hasFocus(); }},
      {"Alt+E Down", {{Qt::Key_E, Qt::AltModifier}, {Qt::Key_Down, none}},
       [&] { return panel_list_->currentRow() == 1; }},
  };
  for (const auto& typing : cases) {
    SCOPED_TRACE(typing.typed);
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    panel_->hide();
    panel_list_->setCurrentRow(0);
    dialog.rows_.setCurrentRow(0);
    dialog.rows_.setFocus();
    list_->setFocus();
    dialog.opened_ = 0;
    ended = false;
    done = typing.done;
    bool typed = false;
    TypeTogether(window_, Typed(typing.keys), typed);
    ASSERT_TRUE(TurnUntil([&] { return typed && keys.Waiting() == 0 && QApplication::activeModalWidget() == nullptr; }, 30));
    if (typing.keys.front().first == Qt::Key_I) {
      EXPECT_EQ(dialog.opened_, 1);
      EXPECT_TRUE(ended) << "the keys after Alt+I did not act in its dialog";
    } else {
      EXPECT_TRUE(typing.done()) << "the key after Alt+E did not act in its panel";
    }
    EXPECT_EQ(list_->currentRow(), 0) << "the list behind moved";
  }
}

// The control a hot key's panel gives the keys to shows it has them, as
// after a Tab: the style draws its focus frame.
TEST_F(WaitingInputTest, TheControlAHotKeyGaveTheKeysShowsItsFocus) {
  WaitingInput keys(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
  QPushButton exports(QStringLiteral("&Export"), &window_);
  exports.setGeometry(100, 220, 80, 20);
  exports.show();
  QObject::connect(&exports, &QPushButton::clicked, [&] {
    panel_->show();
    panel_list_->setFocus(Qt::OtherFocusReason);
  });
  panel_->hide();
  window_.setAttribute(Qt::WA_KeyboardFocusChange, false);
  Type(Qt::Key_E, Qt::AltModifier);
  ASSERT_TRUE(TurnUntil([&] { return keys.Waiting() == 0 && panel_list_->hasFocus(); }, 30));
  QStyleOption drawn;
  drawn.initFrom(panel_list_);
  EXPECT_TRUE(drawn.state.testFlag(QStyle::State_HasFocus));
  EXPECT_TRUE(drawn.state.testFlag(QStyle::State_KeyboardFocusChange)) << "the panel's list has the keys unseen";
}

// Alt+I and F1 typed together, the window's F1 opening help through an
// opener that waits turning the events: the box opens first and takes the
// F1; the opener never runs, and no box opens inside its wait.
TEST_F(WaitingInputTest, AHotKeysDialogOpensBeforeTheKeyAfterItStartsACommand) {
  WaitingInput keys(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
  ListDialog dialog(window_);
  int helped_in_dialog = 0;
  auto* dialog_help = new QShortcut(QKeySequence(Qt::Key_F1), &dialog.dialog_);
  QObject::connect(dialog_help, &QShortcut::activated, [&] { ++helped_in_dialog; });
  int opener_runs = 0;
  bool in_opener = false;
  auto* window_help = new QShortcut(QKeySequence(Qt::Key_F1), &window_);
  QObject::connect(window_help, &QShortcut::activated, [&] {
    ++opener_runs;
    in_opener = true;
    QEventLoop wait;
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
    in_opener = false;
  });
  int opened_in_wait = 0;
  bool ended = false;
  QPushButton information(QStringLiteral("&Information"), &window_);
  information.setGeometry(10, 220, 80, 20);
  information.show();
  QObject::connect(&information, &QPushButton::clicked, [&] {
    if (in_opener) ++opened_in_wait;
    ended = dialog.Run([&] { return helped_in_dialog > 0; });
  });
  bool typed = false;
  TypeTogether(window_, Typed({{Qt::Key_I, Qt::AltModifier}, {Qt::Key_F1, Qt::NoModifier}}), typed);
  ASSERT_TRUE(TurnUntil([&] { return typed && keys.Waiting() == 0 && QApplication::activeModalWidget() == nullptr && !in_opener; }, 30));
  EXPECT_EQ(dialog.opened_, 1);
  EXPECT_EQ(opened_in_wait, 0) << "the box opened inside the help opener's wait";
  EXPECT_EQ(opener_runs, 0) << "F1 reached the window behind the box";
  EXPECT_EQ(helped_in_dialog, 1);
  EXPECT_TRUE(ended);
}

// With the window held, Alt+I and Tabs wait; handed over, the Tabs go in
// the dialog Alt+I opened.
TEST_F(WaitingInputTest, KeysHeldAfterAHotKeyGoInWhatItOpened) {
  // Handed over when the hold ends, and by the waiting input's own turn,
  // from whose timeout the dialog then runs.
  for (const bool own_turn : {false, true}) {
    SCOPED_TRACE(own_turn ? "by its own turn" : "when the hold ends");
    WaitingInput keys(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
    ListDialog dialog(window_);
    bool ended = false;
    QPushButton information(QStringLiteral("&Information"), &window_);
    information.setGeometry(10, 220, 80, 20);
    information.show();
    // The window a dialog closed is active again: its shortcuts act.
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    list_->setFocus();
    QObject::connect(&information, &QPushButton::clicked,
                     [&] { ended = dialog.Run([&] { return dialog.second_.hasFocus(); }); });
    held_ = true;
    Type(Qt::Key_I, Qt::AltModifier);
    Type(Qt::Key_Tab);
    Type(Qt::Key_Tab);
    EXPECT_EQ(dialog.opened_, 0) << "Alt+I acted while the window was held";
    held_ = false;
    if (own_turn) {
      ASSERT_TRUE(TurnUntil([&] { return dialog.opened_ == 1 && !dialog.dialog_.isVisible(); }, 30));
    } else {
      keys.HandOver();
    }
    EXPECT_EQ(dialog.opened_, 1);
    EXPECT_TRUE(ended) << "the Tabs after Alt+I did not reach its dialog";
    EXPECT_EQ(window_.focusWidget(), list_) << "the Tabs moved the keys in the window behind";
    EXPECT_EQ(keys.Waiting(), 0u);
  }
}

// Return typed for the window's list waits while the window is held; the
// program opens a dialog meanwhile (its default button would take Return):
// the key acts in no other window than its own.
TEST_F(WaitingInputTest, AKeyTypedForTheWindowNeverActsInADialogTheProgramOpenedMeanwhile) {
  WaitingInput keys(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
  ListDialog dialog(window_);
  dialog.first_.setDefault(true);
  int pressed = 0;
  QObject::connect(&dialog.first_, &QPushButton::clicked, [&] { ++pressed; });
  held_ = true;
  Type(Qt::Key_Return);
  bool answered = true;
  QTimer::singleShot(0, [&] {
    held_ = false;
    answered = dialog.Run([&] { return keys.Waiting() == 0; });
  });
  ASSERT_TRUE(TurnUntil([&] { return dialog.opened_ == 1 && !dialog.dialog_.isVisible(); }, 30));
  EXPECT_EQ(pressed, 0) << "Return typed for the window pressed the dialog's default button";
  EXPECT_TRUE(answered);
  EXPECT_EQ(keys.Waiting(), 0u);
}

// Keys typed for the panel's list while the window is held, then the panel
// closes (the layout's doing) and the keys pass to the window's list: they
// go to no control. The window's keys typed after, to its list.
TEST_F(WaitingInputTest, AKeyTypedForAControlThatHasGoneGoesToNoOther) {
  WaitingInput keys(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
  panel_list_->setFocus();
  held_ = true;
  Type(Qt::Key_Down);
  Type(Qt::Key_Down);
  panel_->hide();
  list_->setFocus();
  held_ = false;
  keys.HandOver();
  EXPECT_EQ(list_->currentRow(), 0) << "the panel's keys moved the window's list";
  EXPECT_EQ(panel_list_->currentRow(), 0);
  EXPECT_EQ(keys.Waiting(), 0u);
  Type(Qt::Key_Down);
  EXPECT_EQ(list_->currentRow(), 1);
}

// A click on a row of the list while the window is held for a layout that
// hides the list and shows it again: it selects the row where the list
// lies as before, and presses nothing where the layout moved the list,
// scrolled it, put another control there or built its rows anew (as the
// thumbnail sheet is built anew for the new size). So too a click made before the
// list came back that reaches the program after; one made after it is the
// user's own.
TEST_F(WaitingInputTest, AClickIsJudgedByWhatLayAtItsPointBeforeTheLayout) {
  struct Case {
    const char* what;
    bool held;     // the click reaches the program during the layout, else after
    int made;      // when it was made, in milliseconds after the list was hidden
    std::function<void()> layout;
    bool selects;  // it selects the row under it, else nothing
    bool rebuilt = false;  // the layout builds the list anew
  };
  // The layout takes 100 ms.
  const QRect place = list_->geometry();
  const Case cases[] = {
      {"in place", true, 50, [] {}, true},
      {"grown", true, 50, [&] { list_->resize(place.width(), place.height() + 60); }, true},
      {"moved", true, 50, [&] { list_->move(place.topLeft() + QPoint(0, 40)); }, false},
      {"scrolled", true, 50, [&] { list_->verticalScrollBar()->setValue(3); }, false},
      {"covered", true, 50, [&] { panel_->setGeometry(place); }, false},
      {"in place, built anew", true, 50, [] {}, false, true},
      {"late, in place, built anew", false, 90, [] {}, false, true},
      {"late, in place", false, 90, [] {}, true},
      {"late, moved", false, 90, [&] { list_->move(place.topLeft() + QPoint(0, 40)); }, false},
      {"made after, moved", false, 110, [&] { list_->move(place.topLeft() + QPoint(0, 40)); }, true},
  };
  for (const Case& layout : cases) {
    SCOPED_TRACE(layout.what);
    waiting_input_now += std::chrono::seconds(2);  // no double-click with the case before
    WaitingInput clicks(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
    list_->setGeometry(place);
    list_->setCurrentRow(0);
    list_->verticalScrollBar()->setValue(0);
    panel_->setGeometry(200, 10, 150, 200);
    const QPoint at = list_->viewport()->mapTo(&window_, list_->visualItemRect(list_->item(5)).center());
    const PointerMoveClicks::EventTime made = PointerMoves().Now() + layout.made;
    clicks.NoteWhereControlsLie(layout.rebuilt ? std::vector<const QWidget*>{list_} : std::vector<const QWidget*>{});
    list_->hide();
    held_ = layout.held;
    if (layout.held) ClickAt(at, made);
    layout.layout();
    list_->show();
    waiting_input_now += std::chrono::milliseconds(100);
    clicks.ControlsBack();
    held_ = false;
    if (layout.held) {
      EXPECT_EQ(clicks.Waiting(), 2u);
      clicks.HandOver();
    } else {
      ClickAt(at, made);
    }
    EXPECT_EQ(clicks.Waiting(), 0u);
    const QModelIndex under = list_->indexAt(list_->viewport()->mapFrom(&window_, at));
    EXPECT_EQ(list_->currentRow(), layout.selects ? under.row() : 0);
    EXPECT_GT(under.row(), 0);
  }
}

// A click made in a dialog while the window's input waits goes to the
// dialog in its turn, and to nothing when the dialog was hidden meanwhile:
// its button, no longer shown, is not pressed.
TEST_F(WaitingInputTest, AClickInADialogHiddenBeforeItsTurnPressesNothing) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden meanwhile" : "shown");
    waiting_input_now += std::chrono::seconds(2);
    WaitingInput clicks(window_, [this] { return held_; }, [] { return QApplication::focusWidget(); });
    QDialog dialog(&window_);
    dialog.setGeometry(520, 100, 200, 100);
    QPushButton button(QStringLiteral("Check"), &dialog);
    button.setGeometry(10, 10, 120, 30);
    int pressed = 0;
    QObject::connect(&button, &QPushButton::clicked, [&pressed] { ++pressed; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    held_ = true;
    Type(Qt::Key_Down);
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, button.geometry().center());
    EXPECT_EQ(clicks.Waiting(), 4u);
    if (hidden) dialog.hide();
    held_ = false;
    clicks.HandOver();
    EXPECT_EQ(clicks.Waiting(), 0u);
    EXPECT_EQ(pressed, hidden ? 0 : 1);
    dialog.hide();
  }
}

}  // namespace
