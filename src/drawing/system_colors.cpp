/*
 * Keeps a changeable table of desktop colours beside a constant table of defaults. Lookups and
 * replacements search the changeable one by index, and a reset copies the defaults over it, so
 * replacements last only until then.
 */
#include "drawing/system_colors.h"

#include <array>
#include <utility>

namespace {

using SystemColorEntry = std::pair<int, Color>;
constexpr std::array<SystemColorEntry, 8> kDefaults{{
    {system_color::kWindow, 0xFFFFFF},
    {system_color::kWindowText, 0x000000},
    {system_color::kButtonFace, 0xF0F0F0},
    {system_color::kButtonShadow, 0xA0A0A0},
    {system_color::kGrayText, 0x6D6D6D},
    {system_color::kButtonHighlight, 0xFFFFFF},
    {system_color::k3DDarkShadow, 0x696969},
    {system_color::k3DLight, 0xE3E3E3},
}};

std::array<SystemColorEntry, 8>& Colors() {
  static std::array<SystemColorEntry, 8> colors = kDefaults;
  return colors;
}

}  // namespace

Color GetSysColor(int index) {
  for (const auto& [i, color] : Colors())
    if (i == index) return color;
  // An index without an entry ends here as 0, which is black.
  return 0;
}

void SetSysColor(int index, Color color) {
  for (auto& [i, c] : Colors())
    if (i == index) c = color;
}

void ResetSysColors() { Colors() = kDefaults; }
