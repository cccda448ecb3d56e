#include "platform/widgets/control_dimmer.h"

#include <QEvent>

// A control's own enabled state lives in two attributes: WA_Disabled, which
// it shows, and WA_ForceDisabled, which every setEnabled call writes. The
// dimming sets the first and clears the second, so that an owner's later
// "off" is seen in WA_ForceDisabled and its "on" as an EnabledChange.
void ControlDimmer::DimOne(QWidget& control) {
  setting_ = true;
  control.setEnabled(false);
  control.setAttribute(Qt::WA_ForceDisabled, false);
  setting_ = false;
}

void ControlDimmer::Dim(const std::vector<QWidget*>& controls) {
  Release();
  dimmed_ = true;
  // Keys still waiting for their control stay waiting for this release.
  if (keys_ != nullptr) keys_->removeEventFilter(this);
  for (QWidget* control : controls) {
    if (control == nullptr) continue;
    // The window's own focus, also while another window is active.
    QWidget* focus = control->window()->focusWidget();
    if (focus != nullptr && (focus == control || control->isAncestorOf(focus))) {
      keys_ = focus;
      focus->clearFocus();
    }
    kept_.push_back({control, !control->testAttribute(Qt::WA_Disabled)});
    DimOne(*control);
    control->installEventFilter(this);
  }
}

void ControlDimmer::Release() {
  if (!dimmed_) return;
  dimmed_ = false;
  for (const Kept& kept : kept_) {
    if (kept.control == nullptr) continue;
    kept.control->removeEventFilter(this);
    const bool enabled = kept.enabled && !kept.control->testAttribute(Qt::WA_ForceDisabled);
    setting_ = true;
    kept.control->setEnabled(enabled);
    setting_ = false;
  }
  kept_.clear();
  // The keys go back unless the user has put them elsewhere meanwhile; to
  // a control its owner still holds dimmed, once the owner lights it.
  if (keys_ != nullptr && !keys_->isEnabled()) {
    keys_->installEventFilter(this);
    return;
  }
  GiveTheKeysBack();
}

void ControlDimmer::GiveTheKeysBack() {
  QWidget* keys = keys_;
  keys_.clear();
  if (keys == nullptr) return;
  keys->removeEventFilter(this);
  if (keys->window()->focusWidget() == nullptr && keys->isVisible() && keys->isEnabled()) {
    keys->setFocus(Qt::OtherFocusReason);
  }
}

bool ControlDimmer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !dimmed_ && watched == keys_ && keys_->isEnabled()) {
    GiveTheKeysBack();
  }
  if (event->type() == QEvent::EnabledChange && !setting_ && dimmed_) {
    for (Kept& kept : kept_) {
      if (kept.control != watched || kept.control->testAttribute(Qt::WA_Disabled)) continue;
      kept.enabled = true;
      DimOne(*kept.control);
    }
  }
  return QObject::eventFilter(watched, event);
}
