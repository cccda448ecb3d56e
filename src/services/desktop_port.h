#pragma once
// What the settings need of the desktop and the main window: the work area
// and screen size that bound the restored window, and the window's own state
// that the settings file keeps. The window installs its implementation at
// start-up; until then (and in tests that install none) a 1920 x 1080 pixel
// desktop is assumed and the window is where the settings place it.
#include <cstdint>
#include <string>

#include "services/long_rect.h"

// The main window's position and size in twips.
struct WindowBounds {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

class DesktopPort {
 public:
  virtual ~DesktopPort() = default;
  // The desktop work area of the primary screen in twips.
  virtual LongRect WorkAreaTwips() = 0;
  // The primary screen's width and height in twips.
  virtual std::int32_t ScreenWidthTwips() = 0;
  virtual std::int32_t ScreenHeightTwips() = 0;
  virtual bool MainWindowMaximized() = 0;
  // The main window's bounds while it is not maximised.
  virtual WindowBounds MainWindowBounds() = 0;

  // The wallpaper and the popup menu: the desktop's background colour
  // (0xBBGGRR; Linux has none, so the window colour of the palette stands in),
  // and moving the mouse pointer to a point of the screen in pixels (a
  // platform that cannot move it does nothing).
  virtual std::int32_t DesktopColor() { return 0xFFFFFF; }
  virtual void SetCursorScreenPosition(int /*x*/, int /*y*/) {}
  // Hands the picture file to the desktop's own service as its background;
  // false when no service answers, so the user sets it by hand.
  virtual bool SetWallpaper(const std::string& /*path*/) { return false; }
};

// The installed port; never null.
DesktopPort& Desktop();
// Installs a port (nullptr restores the default one). The caller keeps
// ownership.
void SetDesktopPort(DesktopPort* port);
