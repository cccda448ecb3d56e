#include "platform/widgets/closed_list_wheel_filter.h"

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

bool ClosedListWheelFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel || !watched->isWindowType()) return false;
  const auto* wheel = static_cast<QWheelEvent*>(event);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (static_cast<QObject*>(top->windowHandle()) != watched) continue;
    // The control under the notch, or the list it is part of (an editable
    // list's text box).
    for (QWidget* control = top->childAt(wheel->position().toPoint()); control != nullptr && control != top;
         control = control->parentWidget()) {
      if (const auto* list = qobject_cast<QComboBox*>(control)) return !list->hasFocus();
    }
    return false;
  }
  return false;
}
