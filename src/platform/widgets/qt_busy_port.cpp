#include "platform/widgets/qt_busy_port.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

void QtBusyPort::ShowBusyCursor(bool on) {
  if (on) {
    if (!QApplication::activeWindow()) return;
    // One override at most, so a single "off" always restores the pointer.
    if (QApplication::overrideCursor())
      QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
      QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    return;
  }
  // Off also without an active window: the override is application-wide and
  // would otherwise stay behind when the window lost the focus meanwhile.
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void QtBusyPort::WaitSeconds(float seconds) {
  QCoreApplication::processEvents();
  if (!(seconds > 0)) return;
  const double limit = std::numeric_limits<int>::max();
  const int ms = static_cast<int>(std::min(std::ceil(static_cast<double>(seconds) * 1000.0), limit));
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

void QtBusyPort::SetRedraw(ControlHandle control, bool on) {
  QWidget* widget = static_cast<QWidget*>(control);
  if (!widget) return;
  const bool hidden = widget->isHidden();
  widget->setUpdatesEnabled(on);
  QCoreApplication::processEvents();
  if (widget->isHidden() != hidden) widget->setHidden(hidden);
  if (on) widget->update();
}
