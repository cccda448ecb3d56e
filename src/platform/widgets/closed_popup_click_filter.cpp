#include "platform/widgets/closed_popup_click_filter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "platform/widgets/sent_as_input.h"

namespace {

// The window a click at `global` reaches now: an open list or menu takes
// every click, a dialog those of its own windows; otherwise the window
// there.
QWindow* WindowAt(QPoint global) {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
  QWidget* control = QApplication::widgetAt(global);
  if (control == nullptr) return nullptr;
  QWidget* window = control->window();
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && window != modal && !modal->isAncestorOf(window)) return nullptr;
  return window->windowHandle();
}

}  // namespace

bool ClosedPopupClickFilter::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
    return false;
  if (!watched->isWindowType()) return false;
  auto* closed = static_cast<QWindow*>(watched);
  if (closed->type() != Qt::Popup || closed->isVisible()) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const auto button = static_cast<unsigned>(mouse->button());
  const QPointF global = mouse->globalPosition();
  if (type == QEvent::MouseButtonPress) {
    passed_to_ = WindowAt(global.toPoint());
    if (passed_to_ == closed) passed_to_ = nullptr;
    passed_on_ = passed_to_ != nullptr ? button : 0;
  }
  // A release or double-click whose press closed the list stays with it.
  if ((passed_on_ & button) == 0 || passed_to_ == nullptr) return true;
  if (type == QEvent::MouseButtonRelease) passed_on_ &= ~button;
  const QPointF at = passed_to_->mapFromGlobal(global);
  QMouseEvent moved(type, at, at, global, mouse->button(), mouse->buttons(), mouse->modifiers(),
                    mouse->pointingDevice());
  moved.setTimestamp(mouse->timestamp());
  SendAsInput(*passed_to_, moved, *event);
  return true;
}
