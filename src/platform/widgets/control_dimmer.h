#pragma once
// Dims a set of controls over what their owners set: a control an owner
// enables meanwhile stays dimmed, and each control comes back as its owner
// last set it once the dimming is released. The keys leave a dimmed control
// for none (not for the next control in the focus chain, where a Space
// could press a button the user never chose) and come back with the
// release.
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
