/*
 * Readdresses mouse button events whose X window no longer belongs to the program. The constructor
 * asks the server for the input extension's opcode and installs the filter; nativeEventFilter then
 * checks button events, core or extension, against the program's windows. When the window is not
 * known, the event is rewritten in place with the program's window now at the same screen point
 * and the coordinates within it. The filter returns false in every case, so the toolkit goes on to
 * handle the event, changed or not.
 */
#include "platform/widgets/x11_gone_window_clicks.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/widgets/x11_connection.h"

namespace {

// The input extension's button events as xcb hands them over (the wire's
// first 32 bytes, the full sequence number, then the rest), which the
// toolkit takes the mouse from.
struct InputButtonEvent {
  std::uint8_t response_type;
  std::uint8_t extension;
  std::uint16_t sequence;
  std::uint32_t length;
  std::uint16_t event_type;
  std::uint16_t deviceid;
  std::uint32_t time;
  std::uint32_t detail;
  xcb_window_t root;
  xcb_window_t event;
  xcb_window_t child;
  // xcb puts this field at byte 32, so root_x starts at byte 36. The struct is laid over xcb's
  // buffer: order and sizes of the fields must stay.
  std::uint32_t full_sequence;
  std::int32_t root_x;  // 16.16 fixed point
  std::int32_t root_y;
  std::int32_t event_x;
  std::int32_t event_y;
};
constexpr std::uint16_t kInputButtonPress = 4;
constexpr std::uint16_t kInputButtonRelease = 5;

// Whether a window of the program stands for this X window.
bool Known(xcb_window_t id) {
  const QWindowList windows = QGuiApplication::allWindows();
  return std::any_of(windows.begin(), windows.end(), [id](const QWindow* window) {
    // winId() creates the native window when there is none, so the handle is tested first.
    return window->handle() != nullptr && window->winId() == id;
  });
}

// The program's window at this point of the screen (the X server's pixels),
// and the point in it, in its own pixels.
QWindow* WindowAt(QPointF root, QPointF& at) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  // Qt looks windows up in logical pixels: at a ratio of 2, root (300, 200) is looked up at (150,
  // 100), and a point 20 logical pixels into the window comes back as 40.
  const QPoint logical = (root / ratio).toPoint();
  QWindow* window = QGuiApplication::topLevelAt(logical);
  if (window == nullptr) return nullptr;
  at = QPointF(window->mapFromGlobal(logical)) * ratio;
  return window;
}

// Pixels to 16.16 fixed point: 1.5 becomes 98304.
std::int32_t Fixed(qreal value) { return static_cast<std::int32_t>(std::lround(value * 65536.0)); }

}  // namespace

X11GoneWindowClicks::X11GoneWindowClicks() {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  static constexpr char kName[] = "XInputExtension";
  const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
      xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr),
      &std::free);
  // Stays 0 without the extension, and the filter then handles core button events only.
  if (reply != nullptr && reply->present != 0) input_extension_ = reply->major_opcode;
  QCoreApplication::instance()->installNativeEventFilter(this);
  installed_ = true;
}

X11GoneWindowClicks::~X11GoneWindowClicks() {
  if (installed_ && QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11GoneWindowClicks::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) {
  if (type != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The top bit marks events a client sent with SendEvent; masked off, they are treated like the
  // server's own.
  const std::uint8_t kind = event->response_type & 0x7f;
  QPointF at;
  if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE) {
    auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
    if (Known(button->event)) return false;
    QWindow* window = WindowAt(QPointF(button->root_x, button->root_y), at);
    if (window == nullptr) return false;
    button->event = static_cast<xcb_window_t>(window->winId());
    button->child = XCB_NONE;
    button->event_x = static_cast<std::int16_t>(std::lround(at.x()));
    button->event_y = static_cast<std::int16_t>(std::lround(at.y()));
    return false;
  }
  if (kind != XCB_GE_GENERIC || input_extension_ == 0) return false;
  auto* input = reinterpret_cast<InputButtonEvent*>(event);
  // Extensions share the generic event type and number their events on their own, so the opcode
  // has to match before 4 or 5 means a button.
  if (input->extension != input_extension_ ||
      (input->event_type != kInputButtonPress && input->event_type != kInputButtonRelease) || Known(input->event))
    return false;
  QWindow* window = WindowAt(QPointF(input->root_x / 65536.0, input->root_y / 65536.0), at);
  if (window == nullptr) return false;
  input->event = static_cast<xcb_window_t>(window->winId());
  input->child = XCB_NONE;
  input->event_x = Fixed(at.x());
  input->event_y = Fixed(at.y());
  return false;
}
