#pragma once
// What the sewing simulation needs of the window: the needle marker and the
// thread label that follow the needle over the preview (an overlay the main
// window draws), and a millisecond clock with the event pump that keeps the
// window responsive between stitches. The platform installs both; until then
// (and in tests that install none) the overlay does nothing and the clock is
// the process's steady clock without an event pump.
#include <cstdint>
#include <string>

#include "model/color.h"

class SewingOverlayPort {
 public:
  virtual ~SewingOverlayPort() = default;
  // The needle marker, a circle: visibility, top-left corner in twips of the
  // preview picture, fill and border colour.
  virtual void ShowNeedle(bool visible) = 0;
  virtual void MoveNeedle(float left, float top) = 0;
  virtual void SetNeedleColors(Color fill, Color border) = 0;
  // The thread label, auto-sized to its caption, centred, with a border.
  virtual void ShowLabel(bool visible) = 0;
  virtual void SetLabelCaption(const std::string& caption) = 0;
  virtual void SetLabelColors(Color back, Color fore) = 0;
  virtual float LabelWidth() const = 0;  // twips, for the caption set last
  virtual void MoveLabel(float left, float top) = 0;
};

class SewingClockPort {
 public:
  virtual ~SewingClockPort() = default;
  // Asks for (and gives back) a clock resolution of one millisecond for the
  // time of a simulation.
  virtual void BeginFinePeriod() = 0;
  virtual void EndFinePeriod() = 0;
  // A steady millisecond count; it may wrap around.
  virtual std::uint32_t Milliseconds() = 0;
  // Processes the window events that are pending, once.
  virtual void PumpEvents() = 0;
};

// The installed ports; never null.
SewingOverlayPort& SewingOverlay();
SewingClockPort& SewingClock();
// Install a port (nullptr restores the default). The caller keeps ownership.
void SetSewingOverlayPort(SewingOverlayPort* port);
void SetSewingClockPort(SewingClockPort* port);
