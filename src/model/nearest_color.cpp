/*
 * Compares colours by brightness and two colour-difference channels, scanning the whole chart once
 * and keeping the best entry so far.
 */
#include "model/nearest_color.h"

#include <cstdint>

#include "model/color_arithmetic.h"

namespace {

struct Channels {
  int y;
  int cb;
  int cr;
};

Channels YCbCr(Color color) {
  const auto r = static_cast<std::int16_t>(RedOf(color));
  const auto g = static_cast<std::int16_t>(GreenOf(color));
  const auto b = static_cast<std::int16_t>(BlueOf(color));
  return {ColorChannel(kChannelY, r, g, b), ColorChannel(kChannelCb, r, g, b), ColorChannel(kChannelCr, r, g, b)};
}

}  // namespace

int NearestColorPosition(Color color, std::span<const Color> chart) {
  const Channels target = YCbCr(color);
  // Larger than any distance of 8-bit channels, so the first entry is taken
  // at worst.
  int best_distance = 0xFFFFFF;
  // Stays 0 only when the loop never runs.
  int best = 0;
  for (std::size_t i = 0; i < chart.size(); ++i) {
    const Channels c = YCbCr(chart[i]);
    const int d = (c.y - target.y) * (c.y - target.y) + (c.cb - target.cb) * (c.cb - target.cb) +
                  (c.cr - target.cr) * (c.cr - target.cr);
    // The strict comparison keeps the earlier entry on a tie: distances 50, 20, 20 return position
    // 2.
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}
