#pragma once
// The program's connection to the X server; null where the windows are not
// X11's.
#include <xcb/xcb.h>

#include <QGuiApplication>

inline xcb_connection_t* X11Connection() {
  const auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}
