#pragma once
// Holds back a click made where the program put the pointer, within the
// system's double-click time and distance of the move
// (services/pointer_move_clicks.h): the rest of a click the user aimed
// elsewhere, and the second press of a double-click whose first closed
// what it was made on. Installed on the application (ApplicationPorts), it
// judges each press, by the time stamped on it, and each release where it
// reaches a window, before any control of the window sees it.
#include <QObject>
#include <QPointer>

class PointerMoveClickFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The control the last press reached: whether it shows still tells a
  // double-click whose first click closed it from a click of its own.
  QPointer<const QObject> pressed_;
};
