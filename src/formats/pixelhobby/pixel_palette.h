#pragma once
// The PixelHobby colours a board may use, from the palette file PIX.plx of
// the floss folder, and the nearest-colour choice that gives each of them
// to one chart colour at most. A palette lives for one write.
#include <cstdint>
#include <string>
#include <vector>

#include "model/color.h"
#include "model/floss_palette_file.h"

inline constexpr const char* kPixelPaletteFile = "PIX.plx";

struct PixelPaletteEntry {
  std::string Code;
  std::string Name;
  Color Rgb = 0;
  // The colour's JPEG luminance and chroma (ColorChannel 0, 1, 2).
  std::int16_t Y = 0;
  std::int16_t Cb = 0;
  std::int16_t Cr = 0;
  bool Taken = false;
};

class PixelPalette {
 public:
  explicit PixelPalette(const std::vector<FlossPaletteEntry>& colours);

  int Count() const { return static_cast<int>(entries_.size()); }
  // Entry 1..Count().
  const PixelPaletteEntry& Entry(int index) const { return entries_.at(static_cast<std::size_t>(index - 1)); }

  // The index of the free entry nearest to the colour (squared distance of
  // Y, Cb and Cr; the first of equals), which is marked taken. Throws
  // FieldError when no entry is free.
  int TakeNearestPixelColor(Color colour);

 private:
  std::vector<PixelPaletteEntry> entries_;
};

// The palette of PIX.plx in the Palettes folder of the floss folder.
// Throws FieldError when the file is missing or damaged.
PixelPalette LoadPixelPalette();
