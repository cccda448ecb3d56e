#include "platform/widgets/cover_key_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <memory>

CoverKeyGuard::CoverKeyGuard(QWidget& cover) : QObject(&cover), cover_(&cover) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool CoverKeyGuard::Covered(const QObject* watched) const {
  if (cover_ == nullptr || !cover_->isVisible()) return false;
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (widget == nullptr || widget->window() != cover_->window()) return false;
  // The cover, what it carries and the windows it lies in stay reachable.
  return widget != cover_ && !cover_->isAncestorOf(widget) && !widget->isAncestorOf(cover_);
}

bool CoverKeyGuard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Shortcut:
      return Covered(watched);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (Covered(watched)) {
        const std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(cover_, copy.get());
        return true;
      }
      // A dialog's window presses its default button on Return and Enter,
      // and that button may lie under the cover.
      if (cover_ != nullptr && cover_->isVisible() && watched == cover_->window()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
      }
      return false;
    default:
      return false;
  }
}
