#include "platform/widgets/waiting_keys.h"

#include <QApplication>
#include <QWindow>
#include <utility>

WaitingKeys::WaitingKeys(QWidget& window, std::function<bool()> held)
    : QObject(&window), window_(&window), held_(std::move(held)) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool WaitingKeys::ForTheWindow(const QObject* watched) const {
  if (window_ == nullptr) return false;
  if (watched->isWindowType()) return watched == window_->windowHandle();
  const auto* widget = qobject_cast<const QWidget*>(watched);
  return widget != nullptr && widget->window() == window_;
}

bool WaitingKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  if (!ForTheWindow(watched)) return false;
  // A key comes after those that wait, also while they are handed over.
  if (waiting_.empty() && !handing_over_ && !held_()) return false;
  if (type == QEvent::ShortcutOverride) {
    // The handing over asks for the shortcut itself; meanwhile none is
    // taken, and the key comes to the window as a press, which waits.
    if (handing_over_ || !event->spontaneous()) return false;
    event->accept();
    return true;
  }
  // The window system's key, as it reaches the window before any control.
  if (!event->spontaneous() || !watched->isWindowType()) return false;
  waiting_.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event->clone())));
  return true;
}

void WaitingKeys::HandOver() {
  if (handing_over_ || window_ == nullptr) return;
  handing_over_ = true;
  while (!waiting_.empty() && !held_() && QApplication::activeModalWidget() == nullptr &&
         QApplication::activePopupWidget() == nullptr) {
    const std::unique_ptr<QKeyEvent> key = std::move(waiting_.front());
    waiting_.pop_front();
    QWidget* control = QApplication::focusWidget();
    if (control == nullptr || control->window() != window_) control = window_;
    // Not the window system's: the toolkit looks for a shortcut first, as
    // for a key typed now.
    QCoreApplication::sendEvent(control, key.get());
  }
  handing_over_ = false;
}
