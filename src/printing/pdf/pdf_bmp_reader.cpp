#include "printing/pdf/pdf_bmp_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/byte_reader.h"
#include "base/file_bytes.h"
#include "drawing/chart_picture_export.h"

namespace {

constexpr std::int64_t kFileHeaderBytes = 14;
constexpr std::int64_t kInfoHeaderBytes = 40;
// The largest file a picture within the limits can be: 24-bit rows of the
// widest picture with their padding, a palette and room for a long header.
constexpr std::int64_t kMaxBmpFileBytes = kMaxPicturePixels * 3 + kMaxPictureSide * 4 + 64 * 1024;

bool ValidDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

}  // namespace

std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // In hundredths, so that halves are exact.
  const int hundredths = 33 * red + 59 * green + 11 * blue;
  int grey = hundredths / 100;
  const int rest = hundredths % 100;
  if (rest > 50 || (rest == 50 && grey % 2 == 1)) ++grey;
  return static_cast<std::uint8_t>(grey > 255 ? 255 : grey);
}

std::int64_t SampleRowBytes(std::int64_t width, int bits_per_pixel) { return (width * bits_per_pixel + 7) / 8; }

bool ReadBmpFile(const std::string& path, bool grey, PdfImageSamples& image) {
  std::string bytes;
  return ReadFileBytes(path, kMaxBmpFileBytes, bytes) && ConvertBmpBytes(std::move(bytes), grey, image);
}

bool ReadBmpBytes(std::string_view bytes, bool grey, PdfImageSamples& image) {
  return ConvertBmpBytes(std::string(bytes), grey, image);
}

bool ConvertBmpBytes(std::string&& bytes, bool grey, PdfImageSamples& image) {
  try {
    ByteReader in(bytes);
    if (in.Length() < kFileHeaderBytes + kInfoHeaderBytes || in.Bytes(2) != "BM") return false;
    in.Skip(8);  // file size, reserved
    const std::int64_t pixel_offset = in.U32();
    const std::int64_t header_bytes = in.U32();
    if (header_bytes < kInfoHeaderBytes || header_bytes > in.Length() - kFileHeaderBytes) return false;
    const std::int64_t width = in.I32();
    const std::int64_t stored_height = in.I32();
    in.Skip(2);  // planes
    const int bits = in.U16();
    const std::uint32_t compression = in.U32();
    in.Skip(12);  // image size, resolution
    const std::int64_t colours_used = in.U32();
    const std::int64_t height = stored_height < 0 ? -stored_height : stored_height;
    if (!ValidDepth(bits) || compression != 0) return false;
    if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels)
      return false;

    // The palette follows the header and ends before the pixels; entries
    // a short palette lacks stay black.
    const std::int64_t palette_start = kFileHeaderBytes + header_bytes;
    const std::int64_t entries = bits <= 8 ? std::int64_t{1} << bits : 0;
    const std::int64_t stored_entries = colours_used >= 1 && colours_used <= entries ? colours_used : entries;
    if (palette_start + stored_entries * 4 > pixel_offset) return false;
    const std::int64_t row_bytes = SampleRowBytes(width, bits);
    const std::int64_t stride = (row_bytes + 3) / 4 * 4;
    if (pixel_offset > in.Length() || stride * height > in.Length() - pixel_offset) return false;

    PdfImageSamples read;
    read.Width = static_cast<std::int32_t>(width);
    read.Height = static_cast<std::int32_t>(height);
    read.BitsPerPixel = static_cast<std::uint8_t>(bits);
    if (entries > 0) {
      read.ColorTable.assign(static_cast<std::size_t>(entries * (grey ? 1 : 3)), '\0');
      in.Seek(palette_start + 1);
      for (std::int64_t i = 0; i < stored_entries; ++i) {
        const std::uint8_t blue = in.U8(), green = in.U8(), red = in.U8();
        in.Skip(1);
        if (grey) {
          read.ColorTable[static_cast<std::size_t>(i)] = static_cast<char>(GreyOf(red, green, blue));
        } else {
          const auto at = static_cast<std::size_t>(i * 3);
          read.ColorTable[at] = static_cast<char>(red);
          read.ColorTable[at + 1] = static_cast<char>(green);
          read.ColorTable[at + 2] = static_cast<char>(blue);
        }
      }
    }

    // The samples are made in the file's own buffer (a picture can take
    // hundreds of megabytes): each sample row is no longer than its stored
    // row and starts no later, so rows converted front to back never
    // overwrite bytes not yet read.
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    std::uint8_t* pixels = data + pixel_offset;
    if (stored_height < 0) {  // top row first: turn the rows round
      for (std::int64_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * stride, pixels + (top + 1) * stride, pixels + bottom * stride);
    }
    const bool grey_pixels = bits == 24 && grey;
    const std::int64_t out_row = grey_pixels ? width : row_bytes;
    for (std::int64_t y = 0; y < height; ++y) {
      const std::uint8_t* row = pixels + y * stride;
      std::uint8_t* target = data + y * out_row;
      if (bits != 24) {
        std::memmove(target, row, static_cast<std::size_t>(row_bytes));
      } else if (grey_pixels) {
        for (std::int64_t x = 0; x < width; ++x, row += 3) target[x] = GreyOf(row[2], row[1], row[0]);
      } else {
        for (std::int64_t x = 0; x < width; ++x, row += 3, target += 3) {
          const std::uint8_t blue = row[0], green = row[1], red = row[2];
          target[0] = red;
          target[1] = green;
          target[2] = blue;
        }
      }
    }
    bytes.resize(static_cast<std::size_t>(out_row * height));
    read.Samples = std::move(bytes);
    image = std::move(read);
    return true;
  } catch (const FieldError&) {
    return false;
  }
}
