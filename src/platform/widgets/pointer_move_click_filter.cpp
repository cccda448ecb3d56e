#include "platform/widgets/pointer_move_click_filter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <chrono>

#include "services/pointer_move_clicks.h"

namespace {

// The control of the window that a click at `at` (the window's pixels)
// reaches, as the window finds it; the window itself where no control lies.
const QObject* ControlAt(QObject& window, QPointF at) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (static_cast<QObject*>(top->windowHandle()) != &window) continue;
    QWidget* control = top->childAt(at.toPoint());
    return control != nullptr ? control : top;
  }
  return &window;
}

bool Shows(const QObject* control) {
  if (const auto* widget = qobject_cast<const QWidget*>(control)) return widget->isVisible();
  if (const auto* window = qobject_cast<const QWindow*>(control)) return window->isVisible();
  return false;
}

}  // namespace

bool PointerMoveClickFilter::eventFilter(QObject* watched, QEvent* event) {
  // The window's own event comes first; the controls' are what it makes of it.
  if (!watched->isWindowType()) return false;
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const auto button = static_cast<std::uint32_t>(mouse->button());
  if (type == QEvent::MouseButtonRelease) return !PointerMoves().TakeRelease(button);
  const QStyleHints* hints = QGuiApplication::styleHints();
  const QPoint at = mouse->globalPosition().toPoint();
  // Judged by the time the press was made, which the window system stamps
  // on the event, not by when the program gets to it.
  const auto made = static_cast<PointerMoveClicks::EventTime>(mouse->timestamp());
  const QObject* control = ControlAt(*watched, mouse->position());
  const bool earlier_shows = Shows(pressed_.data());
  pressed_ = control;
  return !PointerMoves().TakePress(button, made, at.x(), at.y(), reinterpret_cast<std::uintptr_t>(control),
                                   earlier_shows, std::chrono::milliseconds(hints->mouseDoubleClickInterval()),
                                   hints->mouseDoubleClickDistance());
}
