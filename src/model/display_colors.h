#pragma once
// The display colours every drawing reads instead of the thread colours: six
// per palette entry and one per colour block, derived for the current output
// target's render mode and relief, with an optional highlighted entry.
#include <cstdint>

#include "model/color.h"
#include "model/pattern_model.h"

// The display colour slots of a palette entry, in drawing order.
enum DisplayColorSlot : int {
  kFillSlot = 1,
  kBlendFillSlot = 2,
  kSymbolSlot = 3,
  kSymbolEdgeSlot = 4,
  kLightEdgeSlot = 5,
  kDarkEdgeSlot = 6,
};

// One slot 1..6 of an entry; throws std::out_of_range for any other slot.
Color& DisplayColor(PaletteEntry& entry, int slot);
Color DisplayColor(const PaletteEntry& entry, int slot);

// Derives the display colours of the pattern. color_mode -1 uses the render
// mode of the current output target, any other value true thread colours
// (render mode 0) without changing the setting. highlight 1..ColorCount
// makes that entry stand out while every other fades into the preview
// background; 0 highlights nothing.
void UpdateDisplayColors(PatternModel& pattern, std::int16_t color_mode, std::int16_t highlight);
