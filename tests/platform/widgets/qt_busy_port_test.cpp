/*
 * Drives QtBusyPort against real Qt widgets, timers and the application's cursor stack, checking
 * what each call leaves behind in Qt's own state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <chrono>

#include "platform/widgets/qt_busy_port.h"

namespace {

TEST(QtBusyPortTest, RedrawSwitchKeepsTheListVisible) {
  QListWidget list;
  list.show();
  QtBusyPort port;
  port.SetRedraw(&list, false);
  EXPECT_FALSE(list.updatesEnabled());
  EXPECT_TRUE(list.isVisible());
  port.SetRedraw(&list, true);
  EXPECT_TRUE(list.updatesEnabled());
  EXPECT_TRUE(list.isVisible());
  // Never shown, so a redraw switch that showed or hid widgets would surface here.
  QListWidget hidden;
  port.SetRedraw(&hidden, false);
  EXPECT_TRUE(hidden.isHidden());
  port.SetRedraw(nullptr, true);
}

TEST(QtBusyPortTest, WaitProcessesPendingEvents) {
  bool fired = false;
  // A zero timer fires from the event loop, so `fired` turns true only if a zero-second wait still
  // processes events.
  QTimer::singleShot(0, [&fired] { fired = true; });
  QtBusyPort port;
  port.WaitSeconds(0);
  EXPECT_TRUE(fired);
  port.WaitSeconds(-1);
}

TEST(QtBusyPortTest, WaitLastsAtLeastTheTimeAsked) {
  QtBusyPort port;
  bool fired = false;
  QTimer::singleShot(10, [&fired] { fired = true; });
  // The 10 ms timer may outlast the 1 ms wait, but falls due within the later ones.
  for (float seconds : {0.001f, 0.05f, 0.25f}) {
    const auto start = std::chrono::steady_clock::now();
    port.WaitSeconds(seconds);
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited.count(), seconds) << seconds;
  }
  EXPECT_TRUE(fired);  // events ran during the wait
}

TEST(QtBusyPortTest, BusyPointerNeedsAnActiveWindowAndOffAlwaysRestores) {
  QtBusyPort port;
  if (!QApplication::activeWindow()) {
    port.ShowBusyCursor(true);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  // Qt stacks override cursors: after two pushes, a single restore would still leave one set.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  port.ShowBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
