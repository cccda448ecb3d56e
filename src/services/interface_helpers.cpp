/*
 * Works out sizes and list positions from plain numbers without keeping any state; only
 * GetWorkAreaTwips asks outside, through the desktop port.
 */
#include "services/interface_helpers.h"

#include <cmath>

#include "base/numbers.h"
#include "services/desktop_port.h"

LongRect GetWorkAreaTwips() { return Desktop().WorkAreaTwips(); }

LongRect PixelRectToTwips(const LongRect& pixels, float twips_per_pixel_x, float twips_per_pixel_y) {
  const auto scaled = [](std::int32_t value, float factor) {
    return static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(value) * factor));
  };
  return {scaled(pixels.Left, twips_per_pixel_x), scaled(pixels.Top, twips_per_pixel_y),
          scaled(pixels.Right, twips_per_pixel_x), scaled(pixels.Bottom, twips_per_pixel_y)};
}

std::int32_t ClientSizeValue(std::int32_t client_pixels, bool in_twips, float twips_per_pixel) {
  const std::int32_t value = client_pixels + 1;
  if (!in_twips) return value;
  return static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(value) * twips_per_pixel));
}

float CaptionHeightDelta(std::int32_t caption_pixels, float twips_per_pixel_y) {
  // A caption of 22 pixels at 15 twips per pixel gives 60; one lower than 18 gives a negative
  // value.
  return static_cast<float>(caption_pixels - 18) * twips_per_pixel_y;
}

std::int32_t KeptTopIndex(std::int32_t list_index, std::int32_t top_index, std::int32_t list_count, float height,
                          float row_height) {
  // No selection leaves the list alone, however few rows it shows.
  if (list_index < 0 || list_index >= list_count || !(row_height > 0)) return top_index;
  // Only whole rows count. With 10 visible, top 3 and selection 12, the selection is on the last
  // row (12 - 10 + 1 = 3), so the top becomes 4.
  const auto visible = static_cast<std::int32_t>(std::floor(height / row_height));
  if (top_index == list_index - visible + 1 && list_index >= visible - 1) return top_index + 1;
  // At top 0 there is no row above to reveal, so the list stays.
  if (list_index == top_index && top_index > 0) return top_index - 1;
  return top_index;
}
