#include "platform/widgets/qt_busy_port.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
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
  const QEventLoop::ProcessEventsFlags events =
      input_holds_ > 0 ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
  QCoreApplication::processEvents(events);
  if (!(seconds > 0)) return;
  // A timer may fire a little early: the wait goes on until the clock has
  // passed the time asked.
  using Clock = std::chrono::steady_clock;
  const double limit = std::numeric_limits<int>::max();  // milliseconds
  const std::chrono::duration<double> asked(std::min(static_cast<double>(seconds), limit / 1000.0));
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(asked);
  for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
    const double left_ms = std::chrono::duration<double, std::milli>(deadline - now).count();
    const int ms = static_cast<int>(std::min(std::ceil(left_ms), limit));
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(events);
  }
}

void QtBusyPort::SetRedraw(ControlHandle control, bool on) {
  QWidget* widget = static_cast<QWidget*>(control);
  if (!widget) return;
  // No event loop turns here: the switch comes in the middle of a drawing,
  // where no input may be acted on and nothing may replace the picture.
  widget->setUpdatesEnabled(on);
  if (on) widget->update();
}
