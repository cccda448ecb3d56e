/*
 * Keeps one installed overlay and one installed clock, each starting at a built-in default, so the
 * simulation can call both without checking for null.
 */
#include "drawing/sewing_ports.h"

#include <chrono>

namespace {
class NoOverlay : public SewingOverlayPort {
 public:
  void ShowNeedle(bool) override {}
  void MoveNeedle(float, float) override {}
  void SetNeedleColors(Color, Color) override {}
  void ShowLabel(bool) override {}
  void SetLabelCaption(const std::string&) override {}
  void SetLabelColors(Color, Color) override {}
  float LabelWidth() const override { return 0; }
  void MoveLabel(float, float) override {}
};

class SteadyClock : public SewingClockPort {
 public:
  void BeginFinePeriod() override {}
  void EndFinePeriod() override {}
  std::uint32_t Milliseconds() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Cutting to 32 bits makes the count wrap after about 49.7 days; differences taken in unsigned
    // arithmetic stay right across that.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  void PumpEvents() override {}
};

NoOverlay no_overlay;
SteadyClock steady_clock;
SewingOverlayPort* installed_overlay = &no_overlay;
SewingClockPort* installed_clock = &steady_clock;
}  // namespace

SewingOverlayPort& SewingOverlay() { return *installed_overlay; }
SewingClockPort& SewingClock() { return *installed_clock; }
// A new port shows up at the next SewingOverlay() call; a reference fetched earlier still points
// to the old one.
void SetSewingOverlayPort(SewingOverlayPort* port) { installed_overlay = port ? port : &no_overlay; }
void SetSewingClockPort(SewingClockPort* port) { installed_clock = port ? port : &steady_clock; }
