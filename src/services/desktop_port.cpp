/*
 * Answers questions about the desktop from a fallback until a port is installed: a fixed screen
 * size, and the window's bounds and maximised state read from the settings at each call, so a
 * later change there shows in the next answer.
 */
#include "services/desktop_port.h"

#include "services/settings.h"

namespace {
// 15 twips to the pixel, as at 96 dpi: 1920 pixels are 28800 twips.
constexpr std::int32_t kDefaultScreenWidth = 1920 * 15;
constexpr std::int32_t kDefaultScreenHeight = 1080 * 15;

class NoWindowPort : public DesktopPort {
 public:
  LongRect WorkAreaTwips() override { return {0, 0, kDefaultScreenWidth, kDefaultScreenHeight}; }
  std::int32_t ScreenWidthTwips() override { return kDefaultScreenWidth; }
  std::int32_t ScreenHeightTwips() override { return kDefaultScreenHeight; }
  bool MainWindowMaximized() override { return Setting().Maximize; }
  WindowBounds MainWindowBounds() override {
    const Settings& s = Setting();
    return {s.WindowLeft, s.WindowTop, s.WindowWidth, s.WindowHeight};
  }
};
NoWindowPort no_window_port;
DesktopPort* installed_desktop = &no_window_port;
}  // namespace

DesktopPort& Desktop() { return *installed_desktop; }

void SetDesktopPort(DesktopPort* port) { installed_desktop = port ? port : &no_window_port; }
