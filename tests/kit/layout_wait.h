#pragma once
// The main window is laid out some heartbeat ticks after its size changed,
// and that layout closes a panel opened meanwhile (and may set the size
// once more, which asks for another layout). A test that sizes the window
// waits here for those layouts to end before it opens a panel or looks at
// what the layout places.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include "mainwindow/main_layout_run.h"
#include "model/main_state.h"
#include "services/window_effects.h"

// True once no size change waits to be laid out and no layout runs; false
// when that takes longer than `seconds`.
inline bool WaitForTheLayout(int seconds = 60) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    // A size change that has reached the event queue is recorded first.
    QCoreApplication::processEvents();
    if (WindowEffects().WindowResized == 0 && !LayoutRun().LayoutRunning) return true;
    if (clock.hasExpired(static_cast<qint64>(seconds) * 1000)) return false;
    QTest::qWait(5);
  }
}

// A test that starts one window after another starts each as the program's
// first: the window before it quit (which stills the heartbeat, so that no
// layout would come) and took the watch of the window's size with it.
inline void ForgetTheWindowBefore() {
  MainState().Quitting = false;
  WindowEffects() = WindowEffectsState{};
}
