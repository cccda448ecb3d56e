#pragma once
// Places and rectangles in twips, the unit of every layout and page.
#include <cmath>

// A point in twips.
struct TwipsPoint {
  float X = 0;
  float Y = 0;
};

// A rectangle in twips: left, top, width, height.
struct TwipsRect {
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
};

// Twips as whole pixels of a target, rounded half up.
inline int TwipsPixels(float twips, float twips_per_pixel) {
  return static_cast<int>(std::floor(twips / twips_per_pixel + 0.5f));
}
