#include "bmp_fixtures.h"

#include "kit/byte_builder.h"

std::string BmpFile(const BmpSpec& spec) {
  const std::size_t palette_bytes = spec.Palette.size() * 4;
  const std::uint32_t offset = spec.PixelOffset >= 0 ? static_cast<std::uint32_t>(spec.PixelOffset)
                                                     : static_cast<std::uint32_t>(14 + spec.HeaderBytes + palette_bytes);
  ByteBuilder b;
  b.Bytes(spec.Signature).U32(0).U32(0).U32(offset);
  b.U32(spec.HeaderBytes).I32(spec.Width).I32(spec.Height).U16(1).U16(spec.Bits).U32(spec.Compression);
  b.U32(0).I32(3780).I32(3780).U32(spec.ColoursUsed).U32(0);
  if (spec.HeaderBytes > 40) b.Zeros(spec.HeaderBytes - 40);
  for (const auto& [blue, green, red] : spec.Palette) b.U8(blue).U8(green).U8(red).U8(0);
  while (b.Size() < offset) b.U8(0);
  for (const std::string& row : spec.Rows) {
    b.Bytes(row);
    b.Zeros((4 - row.size() % 4) % 4);
  }
  b.PatchU32(2, static_cast<std::uint32_t>(b.Size()));
  return b.Data();
}

std::string Bmp24(const std::vector<std::vector<std::uint32_t>>& rows_top_first, bool top_down) {
  BmpSpec spec;
  spec.Width = static_cast<std::int32_t>(rows_top_first.front().size());
  spec.Height = static_cast<std::int32_t>(rows_top_first.size()) * (top_down ? -1 : 1);
  for (std::size_t i = 0; i < rows_top_first.size(); ++i) {
    const auto& pixels = rows_top_first[top_down ? i : rows_top_first.size() - 1 - i];
    std::string row;
    for (const std::uint32_t rgb : pixels) {
      row += static_cast<char>(rgb & 0xFF);
      row += static_cast<char>((rgb >> 8) & 0xFF);
      row += static_cast<char>((rgb >> 16) & 0xFF);
    }
    spec.Rows.push_back(row);
  }
  return BmpFile(spec);
}
