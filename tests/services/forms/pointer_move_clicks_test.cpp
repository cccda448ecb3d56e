// A click made where the program put the pointer, within the double-click
// time after the move, is the rest of one the user aimed elsewhere: it
// presses nothing, however late the program gets to it; the same click made
// after that time presses what it lands on, as does a click elsewhere at
// once, one made before the move or one after another press. The moves'
// time comes from a clock the test sets and the presses' from the time
// stamped on them, not from waiting.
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

TEST_F(PointerMoveClicksTest, APressMadeSoonAfterAMoveWhereItWentIsNotTakenNorItsRelease) {
  constexpr std::uint32_t kLeft = 1;
  constexpr std::uint32_t kRight = 2;
  PointerMoveClicks& clicks = PointerMoves();
  // Nothing moved yet: every click is taken.
  EXPECT_TRUE(clicks.TakePress(kLeft, clicks.Now(), 100, 100, kMainWindow, true, 400ms, 5));
  EXPECT_TRUE(clicks.TakeRelease(kLeft));
  // A right press begun before the move ends after it: its release is taken.
  EXPECT_TRUE(clicks.TakePress(kRight, clicks.Now(), 100, 100, kMainWindow, true, 400ms, 5));
  const PointerMoveClicks::EventTime moved = clicks.Now();
  // The program puts the pointer there again at that moment; it gets to the
  // presses long after: what counts is when they were made.
  const auto move = [&] {
    test_now = PointerMoveClicks::Clock::time_point{} + 1h;
    clicks.NoteMove(500, 300);
    test_now += 5s;
  };
  struct Press {
    int x;
    int y;
    bool taken;
  };
  // Where the pointer went, or a hand's tremble from there: the rest of a
  // double-click. Farther: a click the user aimed there (one made before the
  // move, that activates the window, or after moving on).
  const Press presses[] = {{500, 300, false}, {503, 302, false}, {497, 298, false}, {504, 302, true}, {100, 100, true}};
  for (const Press& press : presses) {
    SCOPED_TRACE(std::to_string(press.x) + "," + std::to_string(press.y));
    move();
    EXPECT_EQ(clicks.TakePress(kLeft, moved + 399, press.x, press.y, kMainWindow, true, 400ms, 5), press.taken);
    EXPECT_EQ(clicks.TakeRelease(kLeft), press.taken);
  }
  EXPECT_TRUE(clicks.TakeRelease(kRight));
  // Made before the move, where the pointer went: the user's own click;
  // the first one made at the move, the rest of a click; one after the
  // double-click time, the user's own.
  move();
  EXPECT_TRUE(clicks.TakePress(kLeft, moved - 1, 500, 300, kMainWindow, true, 400ms, 5));
  EXPECT_TRUE(clicks.TakeRelease(kLeft));
  EXPECT_FALSE(clicks.TakePress(kLeft, moved, 500, 300, kMainWindow, true, 400ms, 5));
  EXPECT_FALSE(clicks.TakeRelease(kLeft));
  move();
  EXPECT_TRUE(clicks.TakePress(kLeft, moved + 400, 500, 300, kMainWindow, true, 400ms, 5));
  EXPECT_TRUE(clicks.TakeRelease(kLeft));
  // A quick user clicks elsewhere, then back where the pointer went, both
  // within the double-click time: only the first press after the move can
  // be the rest of a click begun before it.
  move();
  EXPECT_TRUE(clicks.TakePress(kLeft, moved + 100, 100, 200, kMainWindow, true, 400ms, 5));
  EXPECT_TRUE(clicks.TakeRelease(kLeft));
  EXPECT_TRUE(clicks.TakePress(kLeft, moved + 350, 500, 300, kMainWindow, true, 400ms, 5));
  EXPECT_TRUE(clicks.TakeRelease(kLeft));
  // A release with no press before it is no business of the rule.
  EXPECT_TRUE(clicks.TakeRelease(kLeft));
}

// The events' clock wraps at 2^32 milliseconds: a press made just after a
// move made just before the wrap is the rest of a click all the same.
TEST_F(PointerMoveClicksTest, TheClockOfTheEventsWraps) {
  PointerMoveClicks& clicks = PointerMoves();
  test_now = PointerMoveClicks::Clock::time_point{} + std::chrono::milliseconds(0x100000000LL - 100);
  clicks.NoteMove(500, 300);
  EXPECT_EQ(clicks.Now(), 0xFFFFFF9Cu);
  EXPECT_FALSE(clicks.TakePress(1, 50, 500, 300, kMainWindow, true, 400ms, 5));
  EXPECT_TRUE(clicks.TakePress(1, 300, 500, 300, kMainWindow, true, 400ms, 5));
  EXPECT_TRUE(clicks.TakePress(1, 0xFFFFFF00u, 500, 300, kMainWindow, true, 400ms, 5));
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

// On a window, through the filter the program installs: a click and a
// double-click on the button the pointer was put on, made within the
// double-click time, press nothing, also when the program gets to them long
// after; the same click made after that time presses the button.
TEST_F(PointerMoveClicksTest, AClickOnTheControlThePointerWasPutOnWaitsForTheDoubleClickTime) {
  PointerMoveClickFilter filter;
  qApp->installEventFilter(&filter);
  const auto double_click = std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  ASSERT_GT(double_click.count(), 1);
  const auto interval = static_cast<PointerMoveClicks::EventTime>(double_click.count());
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

  MoveMouseToControl(button);
  PointerMoveClicks::EventTime moved = PointerMoves().Now();
  test_now += 10s;  // the clicks waited behind a load
  NextPressMadeAt(moved + interval - 1);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, on_button);
  NextPressMadeAt(moved + interval - 1);
  QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, on_button);
  EXPECT_EQ(pressed, 0);
  EXPECT_FALSE(button.isDown());

  NextPressMadeAt(moved + interval);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, on_button);
  EXPECT_EQ(pressed, 1);

  // The pointer alone: the same.
  MovePointerToControl(button);
  moved = PointerMoves().Now();
  NextPressMadeAt(moved);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, on_button);
  EXPECT_EQ(pressed, 1);
  NextPressMadeAt(moved + interval);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, on_button);
  EXPECT_EQ(pressed, 2);

  // A click on another control at once (made where the user aimed, as the
  // click that activates the window) is taken; so is one on the button made
  // before the move.
  QPushButton other(QStringLiteral("Export"), &form);
  other.setGeometry(150, 40, 75, 23);
  other.show();
  int other_pressed = 0;
  QObject::connect(&other, &QPushButton::clicked, [&other_pressed] { ++other_pressed; });
  MovePointerToControl(button);
  moved = PointerMoves().Now();
  NextPressMadeAt(moved);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, other.geometry().center());
  EXPECT_EQ(other_pressed, 1);
  EXPECT_EQ(pressed, 2);
  NextPressMadeAt(moved - 1);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, on_button);
  EXPECT_EQ(pressed, 3);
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
// control beneath: the button there is not pressed, also when the program
// gets to the click long after; the same click made after the double-click
// time presses it.
TEST_F(PointerMoveClicksTest, TheSecondClickOfADoubleClickThatClosedWhatItWasMadeOnPressesNothingBeneath) {
  PointerMoveClickFilter filter;
  qApp->installEventFilter(&filter);
  const auto interval =
      static_cast<PointerMoveClicks::EventTime>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  Form main;
  main.setGeometry(100, 100, 300, 200);
  QPushButton beneath(QStringLiteral("Select"), &main);
  beneath.setGeometry(50, 40, 75, 23);
  int pressed = 0;
  QObject::connect(&beneath, &QPushButton::clicked, [&pressed] { ++pressed; });
  Form dialog;
  dialog.setGeometry(100, 100, 300, 200);
  QPushButton folder(QStringLiteral("Samples"), &dialog);
  folder.setGeometry(50, 40, 75, 23);
  QObject::connect(&folder, &QPushButton::clicked, &dialog, &QWidget::hide);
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
  };
  PointerMoveClicks::EventTime made = 5000;
  for (const Case& first : {Case{"a dialog", &dialog}, Case{"the sheet", &sheet}}) {
    SCOPED_TRACE(first.what);
    first.first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.first->window()));
    pressed = 0;
    NextPressMadeAt(made);
    QTest::mouseClick(first.first->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_FALSE(first.first->isVisible());
    test_now += 10s;  // the second click waited behind what the first began
    NextPressMadeAt(made + interval / 2);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(pressed, 0);
    EXPECT_FALSE(beneath.isDown());
    NextPressMadeAt(made + interval + 1);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(pressed, 1);
    made += 10 * interval;
  }
  qApp->removeEventFilter(&filter);
}

}  // namespace
