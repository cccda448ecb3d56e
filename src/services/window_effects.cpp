/*
 * Converts twip sizes to pixel limits, snaps a moving window to the work area and fades windows
 * one step per call. WindowPosChanging snaps first, then records the size; it and the fades keep
 * their progress in the shared WindowEffects() state. A direct FadeInStep or FadeOutStep call
 * starts a fade, and FadeTick then repeats the step that FadeState selects.
 */
#include "services/window_effects.h"

#include <cstdlib>

#include "base/numbers.h"

namespace {

constexpr std::int32_t kSnapDistance = 8;
constexpr float kDefaultMinWidth = 9600;
constexpr float kDefaultMinHeight = 7200;

// Both numbers rounded, then the quotient truncated.
std::int32_t WholePixels(float twips, float twips_per_pixel) {
  // With 15 twips per pixel, 9600 gives 640. A divisor that rounds to zero gives 0 instead of a
  // division by zero.
  const std::int64_t divisor = RoundHalfEven(twips_per_pixel);
  if (divisor == 0) return 0;
  return static_cast<std::int32_t>(RoundHalfEven(twips) / divisor);
}

// One axis of SnapToWorkArea.
std::int32_t SnapAxis(std::int32_t position, std::int32_t size, std::int32_t low, std::int32_t high) {
  // The low edge is tried first and wins when both are near. With high 1000 and size 300, position
  // 695 ends 5 short of the edge and becomes 700.
  if (std::abs(position - low) <= kSnapDistance) {
    position = low;
  } else if (std::abs(position + size - high) <= kSnapDistance) {
    position = high - size;
  }
  if (position < 0) position = 0;
  // Runs after the clamp at 0, so the high edge has the last word: size 1200 against 1000 gives
  // -200.
  if (position + size > high) position = high - size;
  return position;
}

}  // namespace

WindowEffectsState& WindowEffects() {
  static WindowEffectsState state;
  return state;
}

PixelSize MinimumTrackSize(float min_width, float min_height, float twips_per_pixel_x, float twips_per_pixel_y) {
  return {WholePixels(min_width == 0 ? kDefaultMinWidth : min_width, twips_per_pixel_x),
          WholePixels(min_height == 0 ? kDefaultMinHeight : min_height, twips_per_pixel_y)};
}

PixelSize MaximumTrackSize(float screen_width_twips, float screen_height_twips, float twips_per_pixel_x,
                           float twips_per_pixel_y) {
  return {WholePixels(screen_width_twips, twips_per_pixel_x), WholePixels(screen_height_twips, twips_per_pixel_y)};
}

WindowPlacement SnapToWorkArea(const WindowPlacement& placement, const LongRect& work_area) {
  WindowPlacement snapped = placement;
  snapped.X = SnapAxis(placement.X, placement.Width, work_area.Left, work_area.Right);
  snapped.Y = SnapAxis(placement.Y, placement.Height, work_area.Top, work_area.Bottom);
  return snapped;
}

bool RecordWindowSize(std::int32_t width, std::int32_t height, std::int16_t& last_width, std::int16_t& last_height) {
  if (width <= 0 || height <= 0 || (width == last_width && height == last_height)) return false;
  last_width = static_cast<std::int16_t>(width);
  last_height = static_cast<std::int16_t>(height);
  return true;
}

WindowPlacement WindowPosChanging(const WindowPlacement& placement, const LongRect& work_area) {
  WindowEffectsState& state = WindowEffects();
  const WindowPlacement snapped = SnapToWorkArea(placement, work_area);
  // The flag is only ever set here; a call with an unchanged size leaves an earlier -1 standing.
  if (RecordWindowSize(snapped.Width, snapped.Height, state.LastWindowWidth, state.LastWindowHeight))
    state.WindowResized = -1;
  return snapped;
}

bool IsLayeringSupported(LayeredWindow& window) {
  WindowEffectsState& state = WindowEffects();
  // The platform is asked once, and the first window's answer then holds for every later window.
  if (!state.LayeringChecked) {
    state.LayeringSupported = window.PlatformHonoursOpacity();
    state.LayeringChecked = true;
  }
  return state.LayeringSupported;
}

bool SetWindowAlpha(LayeredWindow& window, std::int32_t alpha) {
  return IsLayeringSupported(window) && window.SetOpacity(alpha);
}

bool ClearWindowAlpha(LayeredWindow& window) { return IsLayeringSupported(window) && window.ClearOpacity(); }

void FadeInStep(LayeredWindow& window, std::int16_t start) {
  WindowEffectsState& state = WindowEffects();
  // A nonzero start begins a fade; 0 continues from the stored alpha. From 90 the steps show 90,
  // 105 and so on to 255; the next value, 270, ends the fade and clears the opacity.
  if (start != 0) state.FadeAlpha = start;
  state.FadeState = 1;
  SetWindowAlpha(window, state.FadeAlpha);
  state.FadeAlpha += 15;
  if (state.FadeAlpha >= 256) {
    state.FadeState = 0;
    ClearWindowAlpha(window);
  }
}

void FadeOutStep(LayeredWindow& window) {
  WindowEffectsState& state = WindowEffects();
  // A finished fade-in leaves 270 behind, so this brings it back to 255 before the first step
  // down.
  if (state.FadeAlpha >= 256) {
    state.FadeAlpha = 255;
  } else if (state.FadeAlpha < 90) {
    state.FadeState = 0;
    return;
  }
  state.FadeState = 2;
  SetWindowAlpha(window, state.FadeAlpha);
  state.FadeAlpha -= 15;
}

void FadeTick(LayeredWindow& window) {
  const WindowEffectsState& state = WindowEffects();
  // The alpha bounds stop the ticks at either end: fading out, 90 is the last value shown, since
  // 75 fails the test.
  if (state.FadeState == 1 && state.FadeAlpha <= 255) {
    FadeInStep(window, 0);
  } else if (state.FadeState == 2 && state.FadeAlpha >= 90) {
    FadeOutStep(window);
  }
}
