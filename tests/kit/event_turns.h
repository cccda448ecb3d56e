#pragma once
// Lets a window under test settle: the event loop turns a number of times,
// a few milliseconds apart, so that timers, slides and layouts run.
#include <QCoreApplication>
#include <QTest>

inline void TurnEventLoop(int turns = 40) {
  for (int i = 0; i < turns; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
}
