#pragma once
// A wheel notch over a closed drop-down list (a combo box) that does not
// have the keys changes nothing in it: the toolkit would give the list the
// keys and step its choice, so that a notch meant to scroll the file list
// beside it switches the drive, and the folder the user was in is lost.
// Installed on the application (ApplicationPorts), it sees the notch where it
// reaches a window, before any control does, and drops it; a list that has
// the keys, and an open one, take their notches as before.
#include <QObject>

class ClosedListWheelFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
