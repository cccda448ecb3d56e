#include "model/nearest_color.h"

#include <cstdint>

#include "model/color_arithmetic.h"

namespace {

struct Channels {
  std::int32_t y, cb, cr;
};

// The channels straight from the colour's bytes, leaving the program-wide
// colour scratch alone.
Channels ChannelsOf(Color color) {
  const auto red = static_cast<std::int16_t>(RedOf(color));
  const auto green = static_cast<std::int16_t>(GreenOf(color));
  const auto blue = static_cast<std::int16_t>(BlueOf(color));
  return {ColorChannel(kChannelY, red, green, blue), ColorChannel(kChannelCb, red, green, blue),
          ColorChannel(kChannelCr, red, green, blue)};
}

}  // namespace

int NearestColorPosition(Color color, std::span<const Color> candidates) {
  const Channels target = ChannelsOf(color);
  // Above any distance of three channels of 0..255.
  std::int32_t best_distance = 0xFFFFFF;
  int best = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Channels c = ChannelsOf(candidates[i]);
    const std::int32_t d = (c.y - target.y) * (c.y - target.y) + (c.cb - target.cb) * (c.cb - target.cb) +
                           (c.cr - target.cr) * (c.cr - target.cr);
    // Only a strictly nearer one replaces the best: ties keep the first.
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}
