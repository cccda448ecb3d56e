#pragma once
// The three colours of the skin, for every control the skins colour and for
// any code that draws text of its own on a skinned form.
#include "model/color.h"

// The companion file's back colour; else, with InColour set, the average
// colour of the last form painted; else the system window colour.
Color GetSkinBackColor();
// The companion file's text colour; else, with InColour set, black or white
// against the average colour; else the system window-text colour.
Color GetSkinTextColor();
// The companion file's dim colour; else the system grey-text colour
// (InColour plays no part).
Color GetSkinDimColor();

// The least contrast ratio (see ContrastRatio) dimmed and disabled text
// keeps against the skin, so that it still reads as text.
inline constexpr double kDimTextContrast = 3.0;

// The colour of dimmed and disabled text on the skin: the dim colour,
// moved toward the text colour in sixteenths until it stands at least
// kDimTextContrast against the back colour and against the average colour
// of the painted texture (the woven background under the labels); the text
// colour when even the last step does not.
Color GetSkinDimTextColor();
