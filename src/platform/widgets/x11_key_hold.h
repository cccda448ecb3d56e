#pragma once
// The X server gives a key to the window that has its focus, and a dialog
// a key opened gets the focus only once the window manager has mapped it:
// the keys typed meanwhile reach the window under the dialog, which the
// toolkit drops, that window being blocked by the dialog. They are held
// here, in order, with every key after them, and sent again to the dialog
// once it has the focus; dropped when it goes without having had it.
// Nothing is done where the windows are not X11's.
#include <QByteArray>
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>

class QTimer;

class X11KeyHold final : public QObject, public QAbstractNativeEventFilter {
 public:
  // `opened` tells the dialog or menu the user's input opened and not yet
  // given the keys of, if any.
  explicit X11KeyHold(std::function<QWidget*()> opened, QObject* parent = nullptr);
  ~X11KeyHold() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  // Sends what is held to the dialog once it has the focus.
  void SendOnce();

  std::function<QWidget*()> opened_;
  QPointer<QWidget> dialog_;
  std::deque<std::array<std::uint8_t, 32>> held_;
  // Keys sent again that have not come back yet.
  int on_the_way_ = 0;
  QTimer* turn_ = nullptr;
  int turns_ = 0;
};
