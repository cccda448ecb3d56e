#include "platform/widgets/keys_home.h"

#include <QEvent>

void KeysHome::Take(QWidget& control) {
  if (window_ == nullptr) return;
  // The window's own focus, also while another window is active.
  QWidget* focus = window_->focusWidget();
  if (focus == nullptr || focus == window_ || (focus != &control && !control.isAncestorOf(focus))) return;
  // Where they are now is where they belong: the user may have put them
  // there since an earlier taking.
  Forget();
  control_ = focus;
  control_->installEventFilter(this);
  window_->setFocus(Qt::OtherFocusReason);
}

void KeysHome::Hold(bool held) {
  held_ = held;
  GiveBack();
}

void KeysHome::GiveBack() {
  if (held_ || control_ == nullptr || window_ == nullptr) return;
  // A control still hidden or dimmed takes them once it is back (the filter
  // watches it).
  if (!control_->isVisible() || !control_->isEnabled()) return;
  QWidget* control = control_;
  Forget();
  // Unless the user has put them elsewhere meanwhile.
  QWidget* now = window_->focusWidget();
  if (now == nullptr || now == window_) control->setFocus(Qt::OtherFocusReason);
}

QWidget* KeysHome::Control() const {
  if (control_ != nullptr) return control_;
  if (window_ == nullptr) return nullptr;
  QWidget* focus = window_->focusWidget();
  return focus != nullptr ? focus : window_.data();
}

void KeysHome::Forget() {
  if (control_ != nullptr) control_->removeEventFilter(this);
  control_.clear();
}

bool KeysHome::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == control_ && (type == QEvent::EnabledChange || type == QEvent::Show)) GiveBack();
  return QObject::eventFilter(watched, event);
}
