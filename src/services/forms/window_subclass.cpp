/*
 * Limits a window's size and keeps it inside the work area through an event filter. The first
 * ToggleWindowSubclass sets the limits and installs a WindowWatcher; Move and Resize events then
 * ask WindowPosChanging for a place, and a single-shot timer applies it once the events pause. The
 * flags in WindowEffects() decide whether a call installs or removes. QtLayeredWindow separately
 * sets the opacity of the top-level window.
 */
#include "services/forms/window_subclass.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "model/main_state.h"
#include "services/forms/twips_geometry.h"

namespace {

QString PlatformName() { return QGuiApplication::platformName(); }

LongRect WorkAreaPixels(const QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  // With no screen at all, a fixed 1920 by 1080 area keeps the callers working.
  if (screen == nullptr) return {0, 0, 1920, 1080};
  const QRect area = screen->availableGeometry();
  // Right and bottom are one past the last pixel; QRect::right() and bottom() would each give one
  // less.
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

// Owned by the window it watches, so it goes when the window does. Each further move or resize
// restarts a running timer, so a drag is corrected only after 50 milliseconds without events.
class WindowWatcher final : public QObject {
 public:
  explicit WindowWatcher(QWidget& window) : QObject(&window), window_(&window) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] { KeepInsideWorkArea(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || (event->type() != QEvent::Move && event->type() != QEvent::Resize)) return false;
    // Every change is recorded at once (the heartbeat lays the window out
    // after it); the snap waits until the change has settled: leaving the
    // maximised state moves the window back to its place while it still has
    // the screen's size, and snapping that passing shape would throw it into
    // the corner at its smallest size.
    if (Snapped().has_value() || settle_.isActive()) settle_.start();
    // False lets the window handle the event as usual.
    return false;
  }

 private:
  static constexpr int kSettleMilliseconds = 50;

  // Where the work area puts the window; nothing when it stays where it is.
  std::optional<QPoint> Snapped() {
    // The frame counts here, and QWidget::move also places the frame's corner, so the result can
    // be passed to it unchanged.
    const QRect outer = window_->frameGeometry();
    const WindowPlacement asked{outer.x(), outer.y(), outer.width(), outer.height()};
    const WindowPlacement placed = WindowPosChanging(asked, WorkAreaPixels(*window_));
    if (placed.X == asked.X && placed.Y == asked.Y) return std::nullopt;
    return QPoint(placed.X, placed.Y);
  }

  void KeepInsideWorkArea() {
    // These are checked when the timer fires, since the window may have been maximised or made
    // full screen while it ran.
    if (window_ == nullptr || !PlatformPlacesWindows() || window_->isMaximized() || window_->isFullScreen()) return;
    if (const std::optional<QPoint> placed = Snapped()) window_->move(*placed);
  }

  QPointer<QWidget> window_;
  QTimer settle_;
};

// The QPointer turns null when the window deletes its watcher, so a later toggle finds nothing to
// remove.
QPointer<WindowWatcher>& InstalledWatcher() {
  static QPointer<WindowWatcher> watcher;
  return watcher;
}

}  // namespace

bool PlatformPlacesWindows() { return PlatformName() == QStringLiteral("xcb"); }

void ToggleWindowSubclass(QWidget& window, float min_width, float min_height) {
  WindowEffectsState& state = WindowEffects();
  // This flag is not cleared below, so the watcher is installed once and a third call also lands
  // here.
  if (state.SubclassEverInstalled) {
    // Every later call puts the window back as it was.
    if (WindowWatcher* watcher = InstalledWatcher()) {
      window.removeEventFilter(watcher);
      // Deletion waits for the event loop, so a toggle made while the watcher is handling an event
      // does not destroy it under its own call.
      watcher->deleteLater();
    }
    InstalledWatcher() = nullptr;
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    state.SubclassInstalled = false;
    return;
  }
  state.SubclassEverInstalled = true;
  state.SubclassInstalled = true;
  state.MinTrackWidth = min_width;
  state.MinTrackHeight = min_height;
  const float tx = MainState().TwipsPerPixelX;
  const float ty = MainState().TwipsPerPixelY;
  const PixelSize minimum = MinimumTrackSize(min_width, min_height, tx, ty);
  const int frame = DialogFramePixels();
  // Qt's minimum is for the client area: a tracking width of 400 pixels with a frame of 4 gives
  // 392.
  window.setMinimumSize(std::max(minimum.Width - 2 * frame, 1), std::max(minimum.Height - CaptionPixels() - 2 * frame, 1));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize size = screen->size();
    // The screen's size is turned into twips first because MaximumTrackSize takes twips and the
    // factors to get back to pixels.
    const PixelSize maximum = MaximumTrackSize(static_cast<float>(size.width()) * tx,
                                               static_cast<float>(size.height()) * ty, tx, ty);
    window.setMaximumSize(maximum.Width, maximum.Height);
  }
  auto* watcher = new WindowWatcher(window);
  window.installEventFilter(watcher);
  InstalledWatcher() = watcher;
}

bool QtLayeredWindow::PlatformHonoursOpacity() {
  const QString name = PlatformName();
  return name == QStringLiteral("xcb") || name == QStringLiteral("windows") || name == QStringLiteral("cocoa");
}

bool QtLayeredWindow::SetOpacity(std::int32_t alpha) {
  if (window_ == nullptr) return false;
  // Qt takes opacity from 0.0 to 1.0, so an alpha of 51 becomes 0.2 and 255 is opaque.
  window_->window()->setWindowOpacity(static_cast<double>(alpha) / 255.0);
  return true;
}

bool QtLayeredWindow::ClearOpacity() {
  if (window_ == nullptr) return false;
  window_->window()->setWindowOpacity(1.0);
  return true;
}
