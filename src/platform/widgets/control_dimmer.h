#pragma once
// Dims a set of controls over what their owners set: a control an owner
// enables meanwhile stays dimmed, and each control comes back as its owner
// last set it once the dimming is released. The keys leave a dimmed control
// for the window and come back with the release (KeysHome).
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/widgets/keys_home.h"

class ControlDimmer : public QObject {
 public:
  ControlDimmer(KeysHome& keys, QObject* parent = nullptr) : QObject(parent), keys_(keys) {}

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

  KeysHome& keys_;
  std::vector<Kept> kept_;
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
  keys_.Hold(true);
  for (QWidget* control : controls) {
    if (control == nullptr) continue;
    keys_.Take(*control);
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
  keys_.Hold(false);
}

inline bool ControlDimmer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !setting_ && dimmed_) {
    for (Kept& kept : kept_) {
      if (kept.control != watched || kept.control->testAttribute(Qt::WA_Disabled)) continue;
      kept.enabled = true;
      DimOne(*kept.control);
    }
  }
  return QObject::eventFilter(watched, event);
}
