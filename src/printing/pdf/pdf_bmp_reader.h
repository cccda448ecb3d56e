#pragma once
// Windows bitmap files read into image samples for the PDF writer. The
// header is checked, never trusted: "BM"; an information header of 40 bytes
// or more; 1, 4, 8 or 24 bits a pixel, uncompressed; a size within the
// picture limits of the chart picture export; the palette right after the
// header and every row inside the file. Anything else is refused.
#include <cstdint>
#include <string>
#include <string_view>

struct PdfImageSamples {
  // Rows bottom row first, each a whole number of bytes: palette indices
  // packed as in the file (1, 4, 8 bits), red green blue (24 bits), or one
  // grey byte a pixel (24 bits, grey).
  std::string Samples;
  // Palette images: red, green, blue per entry, or one grey byte per entry;
  // 2^bits entries. Empty for 24 bits.
  std::string ColorTable;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::uint8_t BitsPerPixel = 0;
};

// Grey of a colour as the writer makes it: 0.33 red + 0.59 green + 0.11 blue,
// rounded halves to even, at most 255.
std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Bytes of a row of samples: ceil(width x bits / 8).
std::int64_t SampleRowBytes(std::int64_t width, int bits_per_pixel);

// False for a file that is missing, too large or not a bitmap it reads.
bool ReadBmpFile(const std::string& path, bool grey, PdfImageSamples& image);
bool ReadBmpBytes(std::string_view bytes, bool grey, PdfImageSamples& image);
// The same, making the samples in the buffer given (left unspecified when
// false).
bool ConvertBmpBytes(std::string&& bytes, bool grey, PdfImageSamples& image);
