/*
 * Turns a drawing surface into a 24-bit bitmap, in memory or in a file. The memory and file routes
 * both end in PutBitmap, which settles all size questions before it puts out the first byte.
 * WriteBitmapFile adds the account, the temporary file and the commit around WriteBitmap.
 */
#include "drawing/bitmap_file.h"

#include <limits>
#include <string>

#include "base/byte_writer.h"
#include "base/field_error.h"
#include "base/home_account.h"
#include "base/numbers.h"
#include "base/replacement/replacing_file_writer.h"

namespace {
// 0 for a size no bitmap can take.
int PixelCount(float twips, float twips_per_pixel) {
  // The negated comparison also catches a NaN scale.
  if (!(twips_per_pixel > 0)) return 0;
  const std::int64_t pixels = RoundHalfEven(static_cast<double>(twips) / twips_per_pixel);
  // The range is tested in 64 bits before narrowing: 1500 twips at 15 per pixel give 100, while a
  // size that rounds to nothing gives 0.
  return pixels > 0 && pixels <= std::numeric_limits<std::int32_t>::max() ? static_cast<int>(pixels) : 0;
}
}  // namespace

std::uint32_t BitmapRowBytes(std::int32_t width_pixels) {
  // Adding 3 and clearing the low two bits rounds up to a multiple of four: width 5 needs 15 bytes
  // and gets 16, width 4 needs 12 and keeps 12.
  return (static_cast<std::uint32_t>(width_pixels) * 3 + 3) & ~3u;
}

namespace {

// The file's bytes through `out`; false for a surface no bitmap can hold.
bool PutBitmap(ByteWriter& out, const DrawingSurface& surface) {
  const int width = PixelCount(surface.Width(), surface.TwipsPerPixelX());
  const int height = PixelCount(surface.Height(), surface.TwipsPerPixelY());
  if (width <= 0 || height <= 0) return false;
  const std::uint32_t row_bytes = BitmapRowBytes(width);
  const std::uint64_t image_bytes = static_cast<std::uint64_t>(row_bytes) * static_cast<std::uint64_t>(height);
  // The file header keeps the size in 32 bits.
  if (image_bytes > 0xFFFFFFFFull - kBitmapHeaderSize) return false;
  out.Bytes("BM").U32(static_cast<std::uint32_t>(kBitmapHeaderSize + image_bytes)).U32(0).U32(kBitmapHeaderSize);
  // A positive height declares the rows bottom-up, so the loop below has to start with the last
  // row.
  out.U32(40).I32(width).I32(height).U16(1).U16(24).U32(0).U32(static_cast<std::uint32_t>(image_bytes));
  out.I32(kBitmapPixelsPerMetre).I32(kBitmapPixelsPerMetre).U32(0).U32(0);
  // One buffer serves each row in turn. Pixels overwrite the first three bytes per column, and the
  // padding behind them keeps its zeros.
  std::string row(row_bytes, '\0');
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Color c = surface.PixelAt(x, y);
      row[static_cast<std::size_t>(x) * 3] = static_cast<char>(BlueOf(c));
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>(GreenOf(c));
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>(RedOf(c));
    }
    out.Bytes(row);
  }
  return true;
}

}  // namespace

std::string EncodeBitmapFile(const DrawingSurface& surface) {
  std::string bytes;
  ByteWriter out(bytes);
  if (!PutBitmap(out, surface)) return {};
  return bytes;
}

bool WriteBitmap(ReplacingFileWriter& file, const DrawingSurface& surface) {
  if (!file.IsOpen()) return false;
  try {
    ByteWriter out(file);
    return PutBitmap(out, surface) && file.Good();
  } catch (const FieldError&) {
    // A write error thrown through the ByteWriter becomes the same false as the other failures.
    return false;
  }
}

bool WriteBitmapFile(const std::string& path, const DrawingSurface& surface) {
  // Tested ahead of PutBitmap's own check, so that a surface without a usable size starts no
  // temporary file.
  const int width = PixelCount(surface.Width(), surface.TwipsPerPixelX());
  const int height = PixelCount(surface.Height(), surface.TwipsPerPixelY());
  if (width <= 0 || height <= 0) return false;
  // In another account's folder (the work folder root keeps for it), root
  // writes as that account.
  const ActingForPath acting(path);
  if (!acting.Ok()) return false;
  // Declared after acting, so it is destroyed first and its cleanup still runs as that account.
  ReplacingFileWriter file(path);
  return WriteBitmap(file, surface) && file.Commit();
}
