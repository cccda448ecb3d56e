#include "knitting_motif_support.h"

#include "kit/byte_builder.h"

namespace {
std::string Field(std::string_view text) { return (std::string(text) + "     ").substr(0, 5); }
}  // namespace

std::string KnittingMotifHeader(std::string_view count_x, std::string_view count_y, std::string_view width,
                                std::string_view height, std::int32_t magic) {
  ByteBuilder b;
  b.I32(magic).Zeros(9);
  b.Bytes(Field(count_x)).Zeros(1).Bytes(Field(count_y)).Zeros(1);
  b.Bytes(Field(width)).Zeros(1).Bytes(Field(height));
  b.Zeros(728);
  return b.Data();
}

std::string SmallBitmap() {
  // File header, info header, then two rows of two pixels (blue, green /
  // red, white) padded to four bytes, bottom row first.
  ByteBuilder b;
  const std::uint32_t pixels = 2 * 8;
  b.Bytes("BM").U32(54 + pixels).U32(0).U32(54);
  b.U32(40).I32(2).I32(2).U16(1).U16(24).U32(0).U32(pixels).I32(2835).I32(2835).U32(0).U32(0);
  b.Bytes({0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00});
  b.Bytes({0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
  return b.Data();
}
