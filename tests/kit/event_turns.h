#pragma once
// Lets a window under test settle: the event loop turns a number of times,
// a few milliseconds apart, so that timers, slides and layouts run.
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

inline void TurnEventLoop(int turns = 40) {
  for (int i = 0; i < turns; ++i) {
    QCoreApplication::processEvents();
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
