// A wheel notch over a closed drop-down list that does not have the keys
// changes nothing in it, plain or editable, and the keys stay where they
// were; a list with the keys takes its notch as before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "platform/widgets/closed_list_wheel_filter.h"

namespace {

// A notch down over the control's centre, as the window system hands it to
// the window.
void NotchOver(QWidget& control) {
  const QPoint at = control.mapTo(control.window(), control.rect().center());
  QWheelEvent notch(at, control.mapToGlobal(control.rect().center()), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(control.window()->windowHandle(), &notch);
}

TEST(ClosedListWheelTest, ANotchOverAClosedListWithoutTheKeysChangesNothing) {
  ClosedListWheelFilter filter;
  qApp->installEventFilter(&filter);
  QWidget window;
  window.setGeometry(100, 100, 400, 200);
  QListWidget files(&window);
  files.setGeometry(10, 10, 150, 150);
  for (int row = 0; row < 3; ++row) files.addItem(QString::number(row));
  QComboBox drives(&window);
  drives.setGeometry(200, 10, 150, 25);
  QComboBox typed(&window);
  typed.setGeometry(200, 60, 150, 25);
  typed.setEditable(true);
  for (QComboBox* list : {&drives, &typed}) {
    list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list->setCurrentIndex(0);
  }
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(&window);
  files.setFocus();
  for (QComboBox* list : {&drives, &typed}) {
    SCOPED_TRACE(list == &drives ? "plain" : "editable");
    NotchOver(*list);
    EXPECT_EQ(list->currentIndex(), 0) << "the notch changed the list";
    EXPECT_TRUE(files.hasFocus()) << "the notch took the keys";
  }
  drives.setFocus();
  NotchOver(drives);
  EXPECT_EQ(drives.currentIndex(), 1) << "the list with the keys took no notch";
  qApp->removeEventFilter(&filter);
}

}  // namespace
