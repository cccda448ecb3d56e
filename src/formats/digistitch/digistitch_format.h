#pragma once
// The layout of DigiStitch pattern files (versions 3 and 4).
#include <cstdint>
#include <string_view>

namespace digistitch {

inline constexpr std::string_view kSignature = "Copyright (C) Creative Craftware (TM), All Rights Reserved";

// Header fields after the signature, in bytes.
inline constexpr int kDigiStitchBeforeSize = 42;
inline constexpr int kBeforeTexts = 2500;
inline constexpr int kFontBytes = 50;
inline constexpr int kAuthorBytes = 50;
inline constexpr int kNotesBytes = 256;
inline constexpr int kBeforeFabric = 4;
inline constexpr int kFabricTextBytes = 31;
inline constexpr int kBeforePalette = 496;

// Palette records: name, number and brand fields, then what version 4 adds.
inline constexpr int kColourNameBytes = 31;
inline constexpr int kThreadNumberBytes = 6;
inline constexpr int kBrandBytes = 16;

struct PaletteLayout {
  int Records = 0;
  bool HasStrands = false;  // version 4: two strand counts and 4 bytes more
};
constexpr PaletteLayout PaletteLayoutOf(int version) {
  if (version == 3) return {108, false};
  if (version == 4) return {236, true};
  return {};
}

// A cell: the kind byte and four colour slots. Before the cells the file
// holds one byte per cell that is not read.
inline constexpr std::int64_t kCellBytes = 5;
inline constexpr std::int64_t kBytesPerCell = 1 + kCellBytes;
inline constexpr std::int64_t kBackStitchBytes = 10;
inline constexpr std::int64_t kKnotBytes = 8;

}  // namespace digistitch
