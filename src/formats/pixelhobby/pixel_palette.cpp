/*
 * Colours are compared by luminance and chroma, worked out once for each entry when the palette is
 * built and once for the colour asked for. Every pick marks its entry as taken, so the order of
 * calls decides which colour gets the closer match. A newly loaded palette has nothing taken.
 */
#include "formats/pixelhobby/pixel_palette.h"

#include <limits>

#include "base/field_error.h"
#include "model/color_arithmetic.h"

PixelPalette::PixelPalette(const std::vector<FlossPaletteEntry>& colours) {
  entries_.reserve(colours.size());
  for (const FlossPaletteEntry& colour : colours) {
    PixelPaletteEntry e;
    e.Code = colour.Code;
    e.Name = colour.Name;
    e.Rgb = colour.Rgb;
    // The split leaves its channels in the shared scratch, so they are copied out before another
    // split can overwrite them.
    SplitColor(colour.Rgb);
    const ColorScratchChannels& rgb = ColorScratch();
    const std::int16_t red = rgb.ColorRed, green = rgb.ColorGreen, blue = rgb.ColorBlue;
    e.Y = ColorChannel(kChannelY, red, green, blue);
    e.Cb = ColorChannel(kChannelCb, red, green, blue);
    e.Cr = ColorChannel(kChannelCr, red, green, blue);
    entries_.push_back(std::move(e));
  }
}

int PixelPalette::TakeNearestPixelColor(Color colour) {
  SplitColor(colour);
  const ColorScratchChannels& rgb = ColorScratch();
  const std::int16_t red = rgb.ColorRed, green = rgb.ColorGreen, blue = rgb.ColorBlue;
  const int y = ColorChannel(kChannelY, red, green, blue);
  const int cb = ColorChannel(kChannelCb, red, green, blue);
  const int cr = ColorChannel(kChannelCr, red, green, blue);
  int best = 0;
  std::int32_t best_distance = std::numeric_limits<std::int32_t>::max();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const PixelPaletteEntry& e = entries_[i];
    if (e.Taken) continue;
    // Differences of 3, 4 and 0 give 25, with no weighting between the three.
    const std::int32_t distance = (e.Cb - cb) * (e.Cb - cb) + (e.Y - y) * (e.Y - y) + (e.Cr - cr) * (e.Cr - cr);
    if (distance < best_distance) {
      best_distance = distance;
      // Positions count from 1, which leaves 0 to mean that no entry was free.
      best = static_cast<int>(i) + 1;
    }
  }
  if (best == 0) throw FieldError("no PixelHobby colour left");
  entries_[static_cast<std::size_t>(best - 1)].Taken = true;
  return best;
}

PixelPalette LoadPixelPalette() {
  std::vector<FlossPaletteEntry> colours;
  if (!LoadFlossPaletteFile(FlossPalettePath(kPixelPaletteFile), colours))
    throw FieldError("no PixelHobby palette");
  return PixelPalette(colours);
}
