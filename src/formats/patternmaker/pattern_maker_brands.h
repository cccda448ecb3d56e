#pragma once
// Pattern Maker files name the brand of each thread by one byte; the
// PixelHobby boards use the same numbering. MapPatternMakerBrand turns the
// byte into the brand data of one thread of a palette entry.
#include <array>
#include <cstdint>
#include <string_view>

#include "model/stitch_records.h"

// What one brand byte stands for. An empty Line stands for the language's
// text of an unknown brand.
struct PatternMakerBrand {
  std::string_view Name;
  std::string_view Code;        // keys the floss tables
  std::uint8_t CraftProductId;  // StitchCraft numbering; 254 where it has none
  std::uint8_t CraftBrandId;
  std::string_view Line;
};

// Every brand byte 0..255.
const std::array<PatternMakerBrand, 256>& PatternMakerBrands();

// Fills thread `thread` (1, or 2 for the blend thread) of the entry from its
// brand byte (MakerBrandId or BlendMakerBrandId): brand name, code and line
// description, and the entry's CraftProductId and CraftBrandId, which both
// threads share, so the last call wins. The thread's floss number is
// title-cased; DMC's "White", "0" and "1" become "Blanc" named "White", and
// "98" becomes "Ecru". A SymbolCode outside 0..255 becomes 0.
void MapPatternMakerBrand(PaletteEntry& entry, int thread);
