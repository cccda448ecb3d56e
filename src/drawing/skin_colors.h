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
