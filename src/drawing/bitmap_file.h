#pragma once
// Windows bitmap files written from a drawing surface's pixels: 24 bits per
// pixel, rows bottom-up and padded to four bytes, 96 dots per inch.
#include <cstdint>
#include <string>

#include "drawing/drawing_surface.h"

inline constexpr std::uint32_t kBitmapHeaderSize = 54;  // file header + info header
inline constexpr std::int32_t kBitmapPixelsPerMetre = 3780;  // 96 dpi

// Bytes of one row of a 24-bit bitmap of the given width.
std::uint32_t BitmapRowBytes(std::int32_t width_pixels);

// The bytes of such a file of the surface's whole picture, built in memory;
// empty when no bitmap can hold the picture.
std::string EncodeBitmapFile(const DrawingSurface& surface);

class ReplacingFileWriter;

// Writes the surface's whole picture into the writer's temporary file, for
// its caller to commit. False on any failure (the writer not open too).
bool WriteBitmap(ReplacingFileWriter& file, const DrawingSurface& surface);

// Writes the surface's whole picture to the path through a temporary file
// beside it, which replaces the path only when complete. False on any
// failure; the old file, if any, is then untouched and no temporary file
// remains.
bool WriteBitmapFile(const std::string& path, const DrawingSurface& surface);
