#include "platform/widgets/x11_key_hold.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <utility>

#include "platform/widgets/x11_connection.h"

namespace {

// How long a dialog may take to get the focus, in turns of at least 10 ms:
// a window manager sharing a busy core takes seconds.
constexpr int kTurnsForTheFocus = 1500;

}  // namespace

X11KeyHold::X11KeyHold(std::function<QWidget*()> opened, QObject* parent)
    : QObject(parent), opened_(std::move(opened)) {
  turn_ = new QTimer(this);
  turn_->setInterval(10);
  connect(turn_, &QTimer::timeout, this, &X11KeyHold::SendOnce);
  if (X11Connection() != nullptr) QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyHold::~X11KeyHold() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11KeyHold::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t kind = event->response_type & 0x7f;
  if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
  // One sent again, back: the toolkit gives it to the dialog.
  if ((event->response_type & 0x80) != 0 && on_the_way_ > 0) {
    --on_the_way_;
    return false;
  }
  if (held_.empty() && on_the_way_ == 0) {
    QWidget* dialog = opened_();
    if (dialog == nullptr || dialog->windowHandle() == nullptr ||
        QGuiApplication::focusWindow() == dialog->windowHandle())
      return false;
    dialog_ = dialog;
    turns_ = 0;
    turn_->start();
  }
  // Held, and so every key after it until the held ones are given.
  std::array<std::uint8_t, 32> copy{};
  std::memcpy(copy.data(), message, copy.size());
  held_.push_back(copy);
  return true;
}

void X11KeyHold::SendOnce() {
  // Keys sent again and lost, or a dialog that never got the focus: nothing
  // waits longer.
  if (++turns_ > kTurnsForTheFocus) {
    on_the_way_ = 0;
    held_.clear();
  }
  if (on_the_way_ > 0) return;
  xcb_connection_t* connection = X11Connection();
  QWindow* window = dialog_ != nullptr && dialog_->isVisible() ? dialog_->windowHandle() : nullptr;
  if (held_.empty() || window == nullptr || connection == nullptr) {
    // Typed for a dialog that went without the keys: for no other window.
    held_.clear();
    turn_->stop();
    return;
  }
  if (QGuiApplication::focusWindow() != window) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  on_the_way_ = static_cast<int>(held_.size());
  for (auto& held : held_) {
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(held.data());
    key->event = id;
    key->child = XCB_NONE;
    xcb_send_event(connection, 0, id, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(held.data()));
  }
  xcb_flush(connection);
  held_.clear();
  turns_ = 0;
}
