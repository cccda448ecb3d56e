/*
 * Builds bitmap files in memory from a set of header fields, so that tests can describe sound and
 * broken files alike. Bmp24 turns 0xRRGGBB pixels into stored rows and passes them to BmpFile,
 * which writes headers, palette and rows in file order. The fields go out as given, without being
 * checked against the rows.
 */
#include "bmp_fixtures.h"

#include "kit/byte_builder.h"

std::string BmpFile(const BmpFields& fields) {
  const std::size_t palette_bytes = fields.Palette.size() * 4;
  const std::uint32_t offset = fields.PixelOffset >= 0 ? static_cast<std::uint32_t>(fields.PixelOffset)
                                                     : static_cast<std::uint32_t>(14 + fields.HeaderBytes + palette_bytes);
  ByteBuilder b;
  b.Bytes(fields.Signature).U32(0).U32(0).U32(offset);
  b.U32(fields.HeaderBytes).I32(fields.Width).I32(fields.Height).U16(1).U16(fields.Bits).U32(fields.Compression);
  b.U32(0).I32(3780).I32(3780).U32(fields.ColoursUsed).U32(0);
  if (fields.HeaderBytes > 40) b.Zeros(fields.HeaderBytes - 40);
  for (const auto& [blue, green, red] : fields.Palette) b.U8(blue).U8(green).U8(red).U8(0);
  while (b.Size() < offset) b.U8(0);
  for (const std::string& row : fields.Rows) {
    b.Bytes(row);
    // Nine bytes get 3 zeros; the outer remainder keeps a 12-byte row from getting 4.
    b.Zeros((4 - row.size() % 4) % 4);
  }
  // The total size is known only now and replaces the zero at byte 2.
  b.PatchU32(2, static_cast<std::uint32_t>(b.Size()));
  return b.Data();
}

std::string Bmp24(const std::vector<std::vector<std::uint32_t>>& rows_top_first, bool top_down) {
  BmpFields fields;
  fields.Width = static_cast<std::int32_t>(rows_top_first.front().size());
  fields.Height = static_cast<std::int32_t>(rows_top_first.size()) * (top_down ? -1 : 1);
  for (std::size_t i = 0; i < rows_top_first.size(); ++i) {
    const auto& pixels = rows_top_first[top_down ? i : rows_top_first.size() - 1 - i];
    std::string row;
    for (const std::uint32_t rgb : pixels) {
      // Pixels are stored blue, green, red.
      row += static_cast<char>(rgb & 0xFF);
      row += static_cast<char>((rgb >> 8) & 0xFF);
      row += static_cast<char>((rgb >> 16) & 0xFF);
    }
    fields.Rows.push_back(row);
  }
  return BmpFile(fields);
}
