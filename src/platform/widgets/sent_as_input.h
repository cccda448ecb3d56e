#pragma once
// Input the program takes from one window and hands to another goes on as
// the window system's own when it came from there: the toolkit gives the
// focus on a click only then, and our filters hold or judge such input only.
#include <QEvent>
#include <QObject>

// Sends `event` to `receiver`, as the window system's input when `from` was.
bool SendAsInput(QObject& receiver, QEvent& event, const QEvent& from);
