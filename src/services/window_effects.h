#pragma once
// The main window's two effects, apart from the window toolkit: its size
// limits and its keeping inside the work area, where its edges snap to the
// work area's edges within 8 pixels and every change of size is recorded
// for the heartbeat timer; and the fade in at start-up and out at Quit in
// steps of 15 alpha per timer tick. The window side (services/forms/
// window_subclass.h) applies them to the Qt window.
#include <cstdint>

#include "services/long_rect.h"

struct WindowEffectsState {
  // Subclassing.
  bool SubclassInstalled = false;
  bool SubclassEverInstalled = false;
  float MinTrackWidth = 0;  // twips; 0 means 9600
  float MinTrackHeight = 0;  // twips; 0 means 7200
  std::int16_t WindowResized = 0;  // -1 when the size changed
  std::int16_t LastWindowWidth = 0;  // pixels
  std::int16_t LastWindowHeight = 0;
  // Fading.
  std::int32_t FadeAlpha = 0;  // the alpha the next step applies; 256 and more: faded in
  std::int16_t FadeState = 0;  // 0 none, 1 fading in, 2 fading out
  bool LayeringChecked = false;
  bool LayeringSupported = false;
};

WindowEffectsState& WindowEffects();

struct PixelSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// The minimum tracking size in pixels: the width and height in twips (9600
// and 7200 when 0) each rounded (halves to even) and divided by the rounded
// twips per pixel, truncated.
PixelSize MinimumTrackSize(float min_width, float min_height, float twips_per_pixel_x, float twips_per_pixel_y);
// The maximum tracking size: the screen in pixels, by the same rule.
PixelSize MaximumTrackSize(float screen_width_twips, float screen_height_twips, float twips_per_pixel_x,
                           float twips_per_pixel_y);

// A window's place and size in pixels.
struct WindowPlacement {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// What a move or resize becomes: snapped to the work area's edges within 8
// pixels and kept inside it; a window larger than the area ends with its
// right (bottom) edge on the area's and a negative x (y).
WindowPlacement SnapToWorkArea(const WindowPlacement& placement, const LongRect& work_area);

// The size-change record: true (and the last size updated) when the size is
// positive and differs from the last size recorded.
bool RecordWindowSize(std::int32_t width, std::int32_t height, std::int16_t& last_width, std::int16_t& last_height);

// The window asks to take this place: returns the place it gets and sets
// WindowResized when its size changed.
WindowPlacement WindowPosChanging(const WindowPlacement& placement, const LongRect& work_area);

// What the fade needs of a window: whether the platform honours its opacity,
// and setting or clearing it.
class LayeredWindow {
 public:
  virtual ~LayeredWindow() = default;
  virtual bool PlatformHonoursOpacity() = 0;
  virtual bool SetOpacity(std::int32_t alpha) = 0;  // 0..255
  virtual bool ClearOpacity() = 0;
};

// Asked once, then remembered.
bool IsLayeringSupported(LayeredWindow& window);
// False (and nothing changes) without layering.
bool SetWindowAlpha(LayeredWindow& window, std::int32_t alpha);
bool ClearWindowAlpha(LayeredWindow& window);

// One step of the fade-in (start 0 goes on from FadeAlpha); at 256 the
// window becomes opaque and plain.
void FadeInStep(LayeredWindow& window, std::int16_t start);
// One step of the fade-out, down to alpha 90.
void FadeOutStep(LayeredWindow& window);
// The timer's step.
void FadeTick(LayeredWindow& window);
