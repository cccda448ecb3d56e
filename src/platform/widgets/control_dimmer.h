#pragma once
// Dims a set of controls over what their owners set: a control an owner
// enables meanwhile stays dimmed, and each control comes back as its owner
// last set it once the dimming is released. The keys leave a dimmed control
// for the window (not for the next control in the focus chain, where a Space
// could press a button the user never chose) and come back with the
// release. Meanwhile the window itself holds them: a window that has none
// when it is activated again (after a question, say) gives them to the
// first control of its chain, which the release would then leave them on.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class ControlDimmer : public QObject {
 public:
  explicit ControlDimmer(QObject* parent = nullptr) : QObject(parent) {}

  void Dim(const std::vector<QWidget*>& controls);
  void Release();
  bool Dimmed() const { return dimmed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Kept {
    QPointer<QWidget> control;
    bool enabled = true;  // as its owner last set it
  };
  void DimOne(QWidget& control);
  void GiveTheKeysBack();

  std::vector<Kept> kept_;
  QPointer<QWidget> keys_;
  bool dimmed_ = false;
  bool setting_ = false;
};

// A control's own enabled state lives in two attributes: WA_Disabled, which
// it shows, and WA_ForceDisabled, which every setEnabled call writes. The
// dimming sets the first and clears the second, so that an owner's later
// "off" is seen in WA_ForceDisabled and its "on" as an EnabledChange.
inline void ControlDimmer::DimOne(QWidget& control) {
  setting_ = true;
  control.setEnabled(false);
  control.setAttribute(Qt::WA_ForceDisabled, false);
  setting_ = false;
}

inline void ControlDimmer::Dim(const std::vector<QWidget*>& controls) {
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
      control->window()->setFocus(Qt::OtherFocusReason);
    }
    kept_.push_back({control, !control->testAttribute(Qt::WA_ForceDisabled)});
    DimOne(*control);
    control->installEventFilter(this);
  }
}

inline void ControlDimmer::Release() {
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

inline void ControlDimmer::GiveTheKeysBack() {
  QWidget* keys = keys_;
  keys_.clear();
  if (keys == nullptr) return;
  keys->removeEventFilter(this);
  QWidget* now = keys->window()->focusWidget();
  if ((now == nullptr || now == keys->window()) && keys->isVisible() && keys->isEnabled()) {
    keys->setFocus(Qt::OtherFocusReason);
  }
}

inline bool ControlDimmer::eventFilter(QObject* watched, QEvent* event) {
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
