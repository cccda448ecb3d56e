/*
 * Milliseconds are counted from the clock's construction, so they start near zero.
 */
#include "platform/widgets/qt_sewing_clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

QtSewingClock::QtSewingClock() : start_ms_(QDeadlineTimer::current().deadline()) {}

std::uint32_t QtSewingClock::Milliseconds() {
  // The cast wraps the count to 0 after 2^32 ms, about 49.7 days.
  return static_cast<std::uint32_t>(QDeadlineTimer::current().deadline() - start_ms_);
}

void QtSewingClock::PumpEvents() { QCoreApplication::processEvents(); }
