// A drop-down list holds the pointer while it is open: a click made after
// Escape or Return closed it, but before the program got to that key,
// reaches the list's window once the list is gone. It presses the button
// where it was made, once, with the program's filters installed as it
// starts them, and as the window system's click: one made while the window
// is held waits until it is free; a click that reaches the list still open
// only closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "kit/event_turns.h"
#include "platform/widgets/closed_popup_click_filter.h"
#include "platform/widgets/pointer_move_click_filter.h"
#include "platform/widgets/waiting_input.h"

namespace {

TEST(ClosedPopupClickTest, AClickMadeAfterTheKeyThatClosedAListPressesWhatShowsThere) {
  // Installed as the program installs them: the last first.
  PointerMoveClickFilter clicks_after_moves;
  ClosedPopupClickFilter clicks_after_closed_lists;
  qApp->installEventFilter(&clicks_after_moves);
  qApp->installEventFilter(&clicks_after_closed_lists);
  QWidget window;
  window.setGeometry(100, 100, 400, 300);
  bool held = false;
  const WaitingInput waiting(window, [&held] { return held; }, [] { return QApplication::focusWidget(); });
  QComboBox formats(&window);
  formats.setGeometry(10, 10, 150, 25);
  for (int entry = 0; entry < 12; ++entry) formats.addItem(QStringLiteral("format %1").arg(entry));
  formats.setCurrentIndex(2);
  QPushButton start(QStringLiteral("Start export"), &window);
  start.setGeometry(250, 250, 100, 25);
  int started = 0;
  QObject::connect(&start, &QPushButton::clicked, [&started] { ++started; });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(&window);
  const QPoint on_start = start.mapToGlobal(start.rect().center());
  unsigned long made = 10000;
  struct Case {
    const char* what;
    Qt::Key key;  // closes the list first, else the click does
    int started;
    bool held;  // the window, while the click comes
  };
  for (const Case& closing :
       {Case{"Escape", Qt::Key_Escape, 1, false}, Case{"Return", Qt::Key_Return, 1, false},
        Case{"Escape, the window held", Qt::Key_Escape, 1, true},
        Case{"the click itself", Qt::Key_unknown, 0, false}}) {
    SCOPED_TRACE(closing.what);
    started = 0;
    formats.showPopup();
    ASSERT_TRUE(TurnUntil([] { return QApplication::activePopupWidget() != nullptr; }, 10));
    QWidget* list = QApplication::activePopupWidget();
    QWindow* list_window = list->windowHandle();
    ASSERT_NE(list_window, nullptr);
    ASSERT_FALSE(list->geometry().contains(on_start)) << "the list covers the button";
    if (closing.key != Qt::Key_unknown) {
      QTest::keyClick(list_window, closing.key);
      ASSERT_FALSE(list->isVisible()) << "the key left the list open";
    }
    // As the window system sent it while the list held the pointer.
    made += 5000;
    QTest::lastMouseTimestamp = static_cast<int>(made) - 1;
    held = closing.held;
    QTest::mouseClick(list_window, Qt::LeftButton, Qt::NoModifier, list_window->mapFromGlobal(on_start));
    EXPECT_FALSE(list->isVisible());
    if (closing.held) {
      EXPECT_EQ(started, 0) << "the click did not wait for the window";
      held = false;
      EXPECT_TRUE(TurnUntil([&] { return started > 0; }, 10));
    }
    EXPECT_EQ(started, closing.started);
    EXPECT_FALSE(start.isDown());
    EXPECT_EQ(formats.currentIndex(), 2);
  }
  qApp->removeEventFilter(&clicks_after_closed_lists);
  qApp->removeEventFilter(&clicks_after_moves);
}

}  // namespace
