#pragma once
// A drop-down list or a menu holds the pointer while it is open: the window
// system sends it every click, also one made after the key that closes it
// (Escape, Return) but before the program got to that key. Such a click
// reaches the list's window once the list is gone, where it would press
// nothing; it is the user's click on what showed there once the list was
// closed, and goes to the window that lies at its point, as a click made
// now and as the window system's (it waits while that window is held), with
// its release. A click that reaches a list still open closes it
// and presses nothing else, as the toolkit does.
#include <QObject>
#include <QPointer>
#include <QWindow>

class ClosedPopupClickFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window the last press went on to and its button, while it is down:
  // its double-click and release follow it there.
  QPointer<QWindow> passed_to_;
  unsigned passed_on_ = 0;
};
