/*
 * Paces the drawing of a machine path and moves the overlay along with it. The constructor reads
 * SewingRunning and starts the clock, each Step updates the marker and then waits, and the
 * destructor undoes the setup. Window events run inside Step, so the shared flag may change
 * between two records and callers ask Running() again for each one.
 */
#include "drawing/sewing_simulation.h"

#include <string>

#include "drawing/sewing_ports.h"
#include "drawing/sewing_state.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {
constexpr Color kLabelBack = 0xE1FFFF;  // pale yellow, as tool tips
constexpr float kLabelTop = 60;
}  // namespace

SewingState& Sewing() {
  static SewingState state;
  return state;
}

SewingSimulation::SewingSimulation(const DrawingSurface& picture) : picture_(picture) {
  const bool running = Sewing().SewingRunning;
  SewingOverlayPort& overlay = SewingOverlay();
  overlay.ShowNeedle(running);
  overlay.ShowLabel(running);
  // Empties the label so that no earlier caption shows before the first Step.
  overlay.SetLabelCaption("");
  overlay.SetLabelColors(kLabelBack, kBlack);
  if (running) {
    SewingClock().BeginFinePeriod();
    // Set after the fine period has begun, so the destructor gives back just what was taken.
    began_ = true;
    last_stitch_ = SewingClock().Milliseconds();
  }
}

SewingSimulation::~SewingSimulation() {
  try {
    if (began_) SewingClock().EndFinePeriod();
    SewingOverlay().ShowNeedle(false);
    SewingOverlay().ShowLabel(false);
  } catch (...) {
    // The drawing is ending anyway; a failing window must not end the program.
  }
}

// Both are needed: began_ keeps a path that started without sewing from turning into a stitch-out
// halfway.
bool SewingSimulation::Running() const { return began_ && Sewing().SewingRunning; }

void SewingSimulation::Step(float x, float y, const PaletteEntry& thread, int line_slot) {
  const float offset = MainState().NeedleMarkerOffset;
  SewingOverlay().MoveNeedle(x - offset, y - offset);
  const Color colour = DisplayColor(thread, line_slot);
  // The flag covers the first thread, whose colour may equal the initial 0 of shown_colour_.
  if (!thread_shown_ || colour != shown_colour_) ShowThread(thread, colour);
  Wait();
}

void SewingSimulation::ShowThread(const PaletteEntry& thread, Color colour) {
  thread_shown_ = true;
  shown_colour_ = colour;
  SewingOverlayPort& overlay = SewingOverlay();
  const Color fill = ContrastBlackOrWhite(colour);
  overlay.SetNeedleColors(fill, InvertColor(fill));
  // Empty parts drop out with their dash: number 310, name Black and no description give " 310 -
  // Black ".
  std::string caption = " " + thread.FlossNumber[0];
  if (!thread.FlossName[0].empty()) caption += " - " + thread.FlossName[0];
  if (!thread.LineDescription[0].empty()) caption += " - " + thread.LineDescription[0];
  caption += " ";
  overlay.SetLabelCaption(caption);
  // Must follow SetLabelCaption, since the width is that of the caption set last. A 1000-twip
  // label on a 6000-twip picture starts at 2500.
  overlay.MoveLabel((picture_.Width() - overlay.LabelWidth()) * 0.5f, kLabelTop);
}

void SewingSimulation::Wait() {
  SewingClockPort& clock = SewingClock();
  const std::int32_t delay_ms = Setting().SewDelayMs;
  // A zero or negative setting ends the loop below at once, as no unsigned difference is less than
  // 0.
  const std::uint32_t delay = delay_ms > 0 ? static_cast<std::uint32_t>(delay_ms) : 0;
  // Unsigned difference: right across the wrap-around of the counter.
  while (clock.Milliseconds() - last_stitch_ < delay) {
  }
  clock.PumpEvents();
  // Read after the events, so time spent on them does not shorten the next delay, while time spent
  // drawing the next stitch counts toward it.
  last_stitch_ = clock.Milliseconds();
}
