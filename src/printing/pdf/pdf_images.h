#pragma once
// Pictures embedded as image objects (samples compressed with zlib) and
// drawn on the open page or form at any size. Images are made outside pages
// and forms; their names ([A-Za-z0-9_]+) must be new among the document's
// images and forms.
#include <cstdint>
#include <string>
#include <string_view>

class PdfDocument;

namespace pdf {

// Colour space of the samples: 0 colour, any other value grey.
inline constexpr std::int32_t kImageColor = 0;
inline constexpr std::int32_t kImageGrey = 1;

// Reads a bitmap file (pdf_bmp_reader.h) and adds it as image `name`. False,
// with nothing written and no object number used, when the file cannot be
// read as a bitmap.
bool LoadImgFromBMPFile(PdfDocument& document, std::string_view name, const std::string& path,
                        std::int32_t color_space);

// Adds samples laid out as PdfImageSamples describes. Refuses a depth other
// than 1, 4, 8 and 24 and buffers whose length does not fit the size.
void LoadImgFromArray(PdfDocument& document, std::string_view name, std::string_view samples,
                      std::string_view color_table, std::int32_t width, std::int32_t height,
                      std::uint8_t bits_per_pixel, std::int32_t color_space);

// Draws an image the document holds with its top-left corner at (x, y) and
// the given size, in the document's unit.
void DrawImg(PdfDocument& document, std::string_view name, float x, float y, float width, float height);

// zlib's compress at the default level; throws PdfError when it fails.
std::string DeflateBytes(std::string_view bytes);

}  // namespace pdf
