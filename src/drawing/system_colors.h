#pragma once
// The desktop's colours by their system index, as the skins and the 3D
// borders ask for them. The window layer fills them from the application
// palette at start-up; until then (and in tests) they hold the usual light
// desktop colours.
#include "model/color.h"

namespace system_color {
inline constexpr int kWindow = 5;
inline constexpr int kWindowText = 8;
inline constexpr int kButtonFace = 15;
inline constexpr int kButtonShadow = 16;
inline constexpr int kGrayText = 17;
inline constexpr int kButtonHighlight = 20;
inline constexpr int k3DDarkShadow = 21;
inline constexpr int k3DLight = 22;
}  // namespace system_color

// The colour of a system index; black for an index the program never uses.
Color GetSysColor(int index);
// Replaces the colour of one of the indexes above; other indexes are ignored.
void SetSysColor(int index, Color color);
// Puts back the default colours.
void ResetSysColors();
