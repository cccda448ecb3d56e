#include "platform/widgets/sent_as_input.h"

#include <QCoreApplication>

// The toolkit names this one function a friend of its application, to send
// input as the window system's; it leaves its body to the platform's code.
bool qt_sendSpontaneousEvent(QObject* receiver, QEvent* event) {
  return QCoreApplication::sendSpontaneousEvent(receiver, event);
}

bool SendAsInput(QObject& receiver, QEvent& event, const QEvent& from) {
  if (from.spontaneous()) return qt_sendSpontaneousEvent(&receiver, &event);
  return QCoreApplication::sendEvent(&receiver, &event);
}
