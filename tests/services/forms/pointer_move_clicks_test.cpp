// The second click of a double-click whose first closed what it was made
// on presses nothing beneath, where the hand stayed or where the program
// put the pointer meanwhile, however late the program gets to it; every
// other click is taken as it comes: on a neighbouring button, on a control
// the first click or the program put under the pointer, or after the
// double-click time. The moves' time comes from a clock the test sets and
// the presses' from the time stamped on them, not from waiting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <chrono>
#include <string>

#include "platform/widgets/form.h"
#include "platform/widgets/pointer_move_click_filter.h"
#include "services/forms/control_helpers.h"
#include "services/pointer_move_clicks.h"

namespace {

using namespace std::chrono_literals;

PointerMoveClicks::Clock::time_point test_now{};
constexpr std::uintptr_t kMainWindow = 1;
PointerMoveClicks::Clock::time_point TestNow() { return test_now; }

class PointerMoveClicksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PointerMoves() = PointerMoveClicks{};
    PointerMoves().SetTimeSource(&TestNow);
    test_now = PointerMoveClicks::Clock::time_point{} + 1h;
  }
  void TearDown() override { PointerMoves() = PointerMoveClicks{}; }
};

// Each case: a first press (unless none) on a control that shows after it
// or not, the program's move of the pointer (unless none) and a second
// press on another control, made at times after the first.
TEST_F(PointerMoveClicksTest, OnlyTheSecondPressOfADoubleClickThatClosedWhatItWasMadeOnIsNotTaken) {
  constexpr std::uintptr_t kFirst = 2;
  constexpr std::uintptr_t kSecond = 3;
  constexpr int kNone = -1;
  struct Case {
    const char* what;
    bool first_pressed;
    bool first_shows;
    int moved_after;  // milliseconds after the first press, or kNone
    int made_after;
    int x;
    int y;
    bool taken;
  };
  // The first press at (100, 100); the program puts the pointer at (500, 300).
  const Case cases[] = {
      {"where the program put the pointer, nothing pressed before", false, true, 0, 50, 500, 300, true},
      {"a neighbouring button 200 ms after", true, true, kNone, 200, 103, 100, true},
      {"what the first click put under the pointer", true, true, kNone, 200, 100, 100, true},
      {"what the first click opened, where the program put the pointer", true, true, 100, 200, 500, 300, true},
      {"beneath what the first click closed", true, false, kNone, 250, 101, 100, false},
      {"where the program put the pointer after the first click closed", true, false, 100, 250, 502, 301, false},
      {"there, the move being the program's late one", true, false, 240, 250, 500, 300, false},
      {"there, after the double-click time", true, false, 100, 400, 500, 300, true},
      {"there, the move made before the first press", true, false, -10, 250, 500, 300, true},
      {"there, the move made after the press", true, false, 260, 250, 500, 300, true},
      {"elsewhere after the first click closed", true, false, 100, 250, 520, 300, true},
  };
  PointerMoveClicks::EventTime first = 10000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointerMoves() = PointerMoveClicks{};
    PointerMoves().SetTimeSource(&TestNow);
    PointerMoveClicks& clicks = PointerMoves();
    first += 10000;
    if (c.first_pressed) {
      ASSERT_TRUE(clicks.TakePress(1, first, 100, 100, kFirst, true, 400ms, 5));
      ASSERT_TRUE(clicks.TakeRelease(1));
    }
    if (c.moved_after != kNone) {
      test_now = PointerMoveClicks::Clock::time_point{} + std::chrono::milliseconds(first + c.moved_after);
      clicks.NoteMove(500, 300);
    }
    test_now += 5s;  // the program gets to the second press late
    const PointerMoveClicks::EventTime made = first + c.made_after;
    EXPECT_EQ(clicks.TakePress(1, made, c.x, c.y, kSecond, c.first_shows, 400ms, 5), c.taken);
    // Its double-click event and its release go as it went.
    EXPECT_EQ(clicks.TakePress(1, made, c.x, c.y, kSecond, c.first_shows, 400ms, 5), c.taken);
    EXPECT_EQ(clicks.TakeRelease(1), c.taken);
    // A release with no press before it is no business of the rule.
    EXPECT_TRUE(clicks.TakeRelease(1));
  }
}

// The events' clock wraps at 2^32 milliseconds: a press made just after the
// wrap, where the program put the pointer after a first press that closed
// its dialog just before, is the rest of that click all the same.
TEST_F(PointerMoveClicksTest, TheClockOfTheEventsWraps) {
  PointerMoveClicks& clicks = PointerMoves();
  test_now = PointerMoveClicks::Clock::time_point{} + std::chrono::milliseconds(0x100000000LL - 100);
  EXPECT_TRUE(clicks.TakePress(1, 0xFFFFFF9Cu, 100, 100, 2, true, 400ms, 5));
  clicks.NoteMove(500, 300);
  EXPECT_EQ(clicks.Now(), 0xFFFFFF9Cu);
  EXPECT_FALSE(clicks.TakePress(1, 50, 500, 300, kMainWindow, false, 400ms, 5));
  EXPECT_TRUE(clicks.TakePress(1, 0xFFFFFF00u, 500, 300, 2, false, 400ms, 5));
  EXPECT_TRUE(clicks.TakePress(1, 300, 500, 300, kMainWindow, false, 400ms, 5));
}

// The first click of a double-click closed or hid what it was made on: its
// second, made within the double-click time and distance, reaches the
// control that lay beneath and presses nothing there, however late the
// program gets to it; a click there after that time, or farther, or of
// another button, is the user's own, and so is the next click on the same
// control. Where the control of the first click shows still, the second
// that reaches another control is a click of its own: on a neighbouring
// button, or on a control the first put under the pointer.
TEST_F(PointerMoveClicksTest, ThePressAfterOneThatReachedAnotherControlIsTheRestOfItsClick) {
  constexpr std::uintptr_t kDialog = 2;
  constexpr std::uintptr_t kNeighbour = 3;
  PointerMoveClicks& clicks = PointerMoves();
  struct Press {
    const char* what;
    std::uint32_t button;
    PointerMoveClicks::EventTime made;
    int x;
    int y;
    std::uintptr_t control;
    bool earlier_shows;  // the control the press before reached
    bool taken;
  };
  const Press presses[] = {
      {"the dialog's button", 1, 1000, 200, 150, kDialog, true, true},
      {"the second click, beneath", 1, 1250, 201, 150, kMainWindow, false, false},
      {"its double-click event", 1, 1250, 201, 150, kMainWindow, false, false},
      {"a click there later", 1, 1800, 201, 150, kMainWindow, true, true},
      {"a double-click on the same control", 1, 1900, 201, 150, kMainWindow, true, true},
      {"a neighbouring button at once", 1, 2000, 203, 150, kNeighbour, true, true},
      {"what the click before put there", 1, 2200, 203, 150, kDialog, true, true},
      {"back beneath the dialog it closed", 1, 2300, 203, 150, kMainWindow, false, false},
      {"another button", 2, 2400, 201, 150, kMainWindow, true, true},
      {"farther", 2, 2450, 230, 150, kDialog, false, true},
      {"just past the time", 2, 2850, 230, 150, kMainWindow, false, true},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(press.what);
    EXPECT_EQ(clicks.TakePress(press.button, press.made, press.x, press.y, press.control, press.earlier_shows, 400ms,
                               5),
              press.taken);
  }
  // The left press beneath the dialog was not taken, nor is its release.
  EXPECT_FALSE(clicks.TakeRelease(1));
  EXPECT_TRUE(clicks.TakeRelease(2));
}

// The next press QTest makes is stamped `made`.
void NextPressMadeAt(PointerMoveClicks::EventTime made) {
  QTest::lastMouseTimestamp = static_cast<int>(made) - 1;
}

// On a window, through the filter the program installs: a click on the
// button the program put the pointer on (and the mouse's focus, or the
// pointer alone), made at once, presses it: the user sees the button.
TEST_F(PointerMoveClicksTest, AClickAtOnceOnTheControlThePointerWasPutOnPressesIt) {
  PointerMoveClickFilter filter;
  qApp->installEventFilter(&filter);
  Form form;
  form.setGeometry(100, 100, 300, 200);
  QPushButton button(QStringLiteral("Quit"), &form);
  button.setGeometry(50, 40, 75, 23);
  int pressed = 0;
  QObject::connect(&button, &QPushButton::clicked, [&pressed] { ++pressed; });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QWindow* window = form.windowHandle();
  const QPoint on_button = button.geometry().center();
  int expected = 0;
  for (QPoint (*move)(QWidget&) : {+[](QWidget& control) { return MoveMouseToControl(control); },
                                   +[](QWidget& control) { return MovePointerToControl(control); }}) {
    move(button);
    const PointerMoveClicks::EventTime moved = PointerMoves().Now();
    test_now += 10s;  // the click waited behind a load
    NextPressMadeAt(moved);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, on_button);
    EXPECT_EQ(pressed, ++expected);
  }
  qApp->removeEventFilter(&filter);
}

// Through the filter the program installs: two neighbouring buttons
// clicked a fifth of a second apart, close to where they meet, each act;
// so does a button that the first click put under the pointer, over the
// one it was made on.
TEST_F(PointerMoveClicksTest, AQuickClickOnAnotherControlThatShowsIsTaken) {
  PointerMoveClickFilter filter;
  qApp->installEventFilter(&filter);
  const auto interval =
      static_cast<PointerMoveClicks::EventTime>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  ASSERT_GT(interval, 200u);
  ASSERT_GE(QGuiApplication::styleHints()->mouseDoubleClickDistance(), 3);
  Form form;
  form.setGeometry(100, 100, 300, 200);
  QPushButton left(QStringLiteral("Export"), &form);
  left.setGeometry(50, 40, 75, 23);
  QPushButton right(QStringLiteral("Print"), &form);
  right.setGeometry(125, 40, 75, 23);
  // Its click shows a button of a panel over itself.
  QPushButton opener(QStringLiteral("Options"), &form);
  opener.setGeometry(50, 100, 75, 23);
  QPushButton panel_button(QStringLiteral("Close"), &form);
  panel_button.setGeometry(50, 100, 75, 23);
  panel_button.hide();
  QObject::connect(&opener, &QPushButton::clicked, [&] {
    panel_button.show();
    panel_button.raise();
  });
  int lefts = 0;
  int rights = 0;
  int closes = 0;
  QObject::connect(&left, &QPushButton::clicked, [&lefts] { ++lefts; });
  QObject::connect(&right, &QPushButton::clicked, [&rights] { ++rights; });
  QObject::connect(&panel_button, &QPushButton::clicked, [&closes] { ++closes; });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QWindow* window = form.windowHandle();
  PointerMoveClicks::EventTime made = 5000;
  NextPressMadeAt(made);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(123, 51));
  NextPressMadeAt(made + 200);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(126, 51));
  EXPECT_EQ(lefts, 1);
  EXPECT_EQ(rights, 1) << "the neighbour's click was dropped";
  made += 10 * interval;
  NextPressMadeAt(made);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(87, 111));
  ASSERT_TRUE(panel_button.isVisible());
  NextPressMadeAt(made + 200);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(87, 111));
  EXPECT_EQ(closes, 1) << "the click on what the first click put there was dropped";
  qApp->removeEventFilter(&filter);
}

// Through the filter the program installs: the first click of a
// double-click closes a dialog, or hides the sheet that covered the window
// (a thumbnail opens its file), and its second, made at once, reaches the
// control beneath, or the one the program put the pointer on meanwhile:
// that button is not pressed, also when the program gets to the click long
// after; the same click made after the double-click time presses it.
TEST_F(PointerMoveClicksTest, TheSecondClickOfADoubleClickThatClosedWhatItWasMadeOnPressesNothingBeneath) {
  PointerMoveClickFilter filter;
  qApp->installEventFilter(&filter);
  const auto interval =
      static_cast<PointerMoveClicks::EventTime>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  Form main;
  main.setGeometry(100, 100, 300, 200);
  QPushButton beneath(QStringLiteral("Select"), &main);
  beneath.setGeometry(50, 40, 75, 23);
  QPushButton command(QStringLiteral("Favourites"), &main);
  command.setGeometry(150, 120, 75, 23);
  int pressed = 0;
  QObject::connect(&beneath, &QPushButton::clicked, [&pressed] { ++pressed; });
  QObject::connect(&command, &QPushButton::clicked, [&pressed] { ++pressed; });
  Form dialog;
  dialog.setGeometry(100, 100, 300, 200);
  QPushButton folder(QStringLiteral("Samples"), &dialog);
  folder.setGeometry(50, 40, 75, 23);
  QObject::connect(&folder, &QPushButton::clicked, &dialog, &QWidget::hide);
  // This one puts the pointer back on the command's button as it closes.
  Form moving;
  moving.setGeometry(100, 100, 300, 200);
  QPushButton moving_folder(QStringLiteral("Samples"), &moving);
  moving_folder.setGeometry(50, 40, 75, 23);
  QObject::connect(&moving_folder, &QPushButton::clicked, [&] {
    moving.hide();
    MovePointerToControl(command);
  });
  // The sheet takes its press, as the thumbnail sheet does.
  QPushButton sheet(QStringLiteral("Thumbnail"), &main);
  sheet.setGeometry(0, 0, 300, 200);
  QObject::connect(&sheet, &QPushButton::pressed, &sheet, &QWidget::hide);
  sheet.hide();
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  const QPoint at = folder.geometry().center();
  ASSERT_EQ(main.mapToGlobal(at), dialog.mapToGlobal(at));
  struct Case {
    const char* what;
    QWidget* first;  // what the first click is made on
    QPoint second;   // where the second is made
  };
  PointerMoveClicks::EventTime made = 5000;
  for (const Case& c : {Case{"a dialog", &dialog, at}, Case{"the sheet", &sheet, at},
                        Case{"a dialog that put the pointer back", &moving, command.geometry().center()}}) {
    SCOPED_TRACE(c.what);
    c.first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.first->window()));
    pressed = 0;
    test_now = PointerMoveClicks::Clock::time_point{} + std::chrono::milliseconds(made + 50);
    NextPressMadeAt(made);
    QTest::mouseClick(c.first->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_FALSE(c.first->isVisible());
    test_now += 10s;  // the second click waited behind what the first began
    NextPressMadeAt(made + interval / 2);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, c.second);
    EXPECT_EQ(pressed, 0);
    EXPECT_FALSE(beneath.isDown() || command.isDown());
    NextPressMadeAt(made + interval + 1);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, c.second);
    EXPECT_EQ(pressed, 1);
    made += 10 * interval;
  }
  qApp->removeEventFilter(&filter);
}

}  // namespace
