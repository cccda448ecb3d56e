#pragma once
// The AutoCAD colour index 1..255 as publicly defined: the one palette the
// program knows it by. The floss-table generator writes AcadFls1.tbl from
// it, and the start-up keeps it when that file is missing or short, so that
// drawings never lose their layer colours.
#include <array>

#include "model/color.h"

namespace aci_detail {

// 1-9 fixed colours; 10-249 24 hues in 15-degree steps, each in five
// brightnesses, full and half saturated; 250-255 greys.
constexpr Color AciColour(int index) {
  constexpr Color kFixed[] = {MakeColor(255, 0, 0),   MakeColor(255, 255, 0),   MakeColor(0, 255, 0),
                              MakeColor(0, 255, 255), MakeColor(0, 0, 255),     MakeColor(255, 0, 255),
                              MakeColor(255, 255, 255), MakeColor(128, 128, 128), MakeColor(192, 192, 192)};
  constexpr int kGreys[] = {51, 91, 132, 173, 214, 255};
  constexpr double kBrightness[] = {255, 204, 153, 127, 76};
  if (index < 1 || index > 255) return 0;
  if (index < 10) return kFixed[index - 1];
  if (index >= 250) return MakeColor(kGreys[index - 250], kGreys[index - 250], kGreys[index - 250]);
  const double hue = (index / 10 - 1) * 15.0;
  const double top = kBrightness[(index % 10) / 2];
  const double bottom = index % 2 == 1 ? top / 2 : 0;
  const int sector = static_cast<int>(hue / 60);
  const double f = hue / 60 - sector;
  double weight[3] = {};  // red, green, blue between bottom (0) and top (1)
  switch (sector) {
    case 0: weight[0] = 1; weight[1] = f; weight[2] = 0; break;
    case 1: weight[0] = 1 - f; weight[1] = 1; weight[2] = 0; break;
    case 2: weight[0] = 0; weight[1] = 1; weight[2] = f; break;
    case 3: weight[0] = 0; weight[1] = 1 - f; weight[2] = 1; break;
    case 4: weight[0] = f; weight[1] = 0; weight[2] = 1; break;
    default: weight[0] = 1; weight[1] = 0; weight[2] = 1 - f; break;
  }
  // The channels are not negative, so truncation is the floor.
  int c[3] = {};
  for (int i = 0; i < 3; ++i) c[i] = static_cast<int>(bottom + (top - bottom) * weight[i]);
  return MakeColor(c[0], c[1], c[2]);
}

}  // namespace aci_detail

inline constexpr int kAciColourCount = 255;

// Entry i is the colour of AutoCAD colour index i; entry 0 is unused (0).
inline constexpr std::array<Color, kAciColourCount + 1> kBuiltInAciColours = [] {
  std::array<Color, kAciColourCount + 1> table{};
  for (int i = 1; i <= kAciColourCount; ++i) table[static_cast<std::size_t>(i)] = aci_detail::AciColour(i);
  return table;
}();
