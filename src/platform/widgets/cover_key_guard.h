#pragma once
// A widget that covers the rest of its window (the thumbnail sheet over the
// main window) hides the controls under it, and a hidden control takes no
// key: while the cover is shown their Alt letters do nothing, and a key
// meant for one that kept the focus goes to the cover instead, so Escape
// still reaches the window; Return and Enter press no default button of the
// window behind it.
#include <QObject>
#include <QPointer>
#include <QWidget>

class CoverKeyGuard : public QObject {
 public:
  // Lives as long as the cover; watches the application's key events.
  explicit CoverKeyGuard(QWidget& cover);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Covered(const QObject* watched) const;

  QPointer<QWidget> cover_;
};
