#pragma once
// The main window's effects on a Qt window. There is no window procedure to
// replace: the first ToggleWindowSubclass gives the window its minimum size
// (the tracking size less the style's caption and frame) and the screen as
// its maximum, and watches its moves and resizes: every size change is
// recorded (WindowResized), and where the platform lets a program place its
// window (X11; not offscreen, not Wayland) a move is snapped into the work
// area. Later calls take the watch away again.
#include <QWidget>

#include "services/window_effects.h"

void ToggleWindowSubclass(QWidget& window, float min_width, float min_height);

// True where the platform lets a program place its own window.
bool PlatformPlacesWindows();

// The fade on a Qt window: its opacity, where the platform honours it.
class QtLayeredWindow final : public LayeredWindow {
 public:
  explicit QtLayeredWindow(QWidget& window) : window_(&window) {}
  bool PlatformHonoursOpacity() override;
  bool SetOpacity(std::int32_t alpha) override;
  bool ClearOpacity() override;

 private:
  QWidget* window_;
};
