#pragma once
// Lets a window under test settle: the event loop turns a number of times,
// a few milliseconds apart, so that timers, slides and layouts run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>

inline void TurnEventLoop(int turns = 40) {
  for (int i = 0; i < turns; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
}

// Turns the event loop until `done` holds: true then, false once that has
// taken `seconds`. The limit is one only a failing test meets: a core
// shared with other work takes many times as long as one at ease.
inline bool TurnUntil(const std::function<bool()>& done, int seconds = 60) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    QCoreApplication::processEvents();
    if (done()) return true;
    if (clock.hasExpired(static_cast<qint64>(seconds) * 1000)) return false;
    QTest::qWait(5);
  }
}

// A window that quit asked the application's event loop to end
// (QCoreApplication::exit): until that loop runs again every event loop of
// the test program, a dialog's too, ends as soon as it starts. The loop
// runs for a turn here, which clears the request for the tests after.
inline void EndTheQuitRequest() {
  QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}
