#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>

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
  QListWidget hidden;
  port.SetRedraw(&hidden, false);
  EXPECT_TRUE(hidden.isHidden());
  port.SetRedraw(nullptr, true);
}

TEST(QtBusyPortTest, WaitProcessesPendingEvents) {
  bool fired = false;
  QTimer::singleShot(0, [&fired] { fired = true; });
  QtBusyPort port;
  port.WaitSeconds(0);
  EXPECT_TRUE(fired);
  port.WaitSeconds(-1);
}

TEST(QtBusyPortTest, BusyPointerNeedsAnActiveWindowAndOffAlwaysRestores) {
  QtBusyPort port;
  if (!QApplication::activeWindow()) {
    port.ShowBusyCursor(true);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  port.ShowBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
