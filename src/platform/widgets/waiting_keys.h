#pragma once
// Keys typed for a window while something holds it (its layout after a
// change of its size hides its controls, and a hidden control takes no key)
// wait, in the order typed, and go to the control with the keys once the
// window is free: the user's keys are all handled, after what held the
// window, as keys typed during a load wait in the window system's queue.
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

class WaitingKeys final : public QObject {
 public:
  // Watches the application's keys for `window` while it lives; `held` says
  // whether the window is held.
  WaitingKeys(QWidget& window, std::function<bool()> held);

  // Once the window is free, with no dialog or menu of the program over it,
  // hands the waiting keys one by one, in order, to the control that has
  // the keys then (the window itself when none of its controls has).
  void HandOver();

  // Keys waiting.
  std::size_t Waiting() const { return waiting_.size(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ForTheWindow(const QObject* watched) const;

  QPointer<QWidget> window_;
  std::function<bool()> held_;
  std::deque<std::unique_ptr<QKeyEvent>> waiting_;
  bool handing_over_ = false;
};
