#pragma once
#include <cstdint>

// A colour as the pattern files and the drawing code keep it: red in bits 0-7,
// green in 8-15, blue in 16-23, 0 in the top byte. Signed, because -1 marks
// "no colour" (a palette entry without a blend thread).
using Color = std::int32_t;

inline constexpr Color kNoColor = -1;

constexpr Color MakeColor(int red, int green, int blue) {
  return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return c & 0xFF; }
constexpr int GreenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Color c) { return (c >> 16) & 0xFF; }
