#pragma once
// Bitmap files built byte by byte: the 14-byte file header, a 40-byte (or
// other) information header, the palette and the rows padded to 4 bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct BmpFields {
  std::int32_t Width = 1;
  std::int32_t Height = 1;  // negative: top row first
  std::uint16_t Bits = 24;
  // Rows as stored, first stored row first, without their padding.
  std::vector<std::string> Rows;
  // Palette entries blue, green, red (the fourth byte is written 0).
  std::vector<std::array<std::uint8_t, 3>> Palette;
  std::uint32_t HeaderBytes = 40;
  std::uint32_t Compression = 0;
  std::uint32_t ColoursUsed = 0;
  std::string Signature = "BM";
  std::int64_t PixelOffset = -1;  // -1: right after the palette
};

std::string BmpFile(const BmpFields& fields);

// A 24-bit file from pixels given as rows of 0xRRGGBB, top row first,
// stored bottom-up (or top-down).
std::string Bmp24(const std::vector<std::vector<std::uint32_t>>& rows_top_first, bool top_down = false);
