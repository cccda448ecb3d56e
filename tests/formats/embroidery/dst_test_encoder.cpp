/*
 * Makes DST bytes from plain numbers, so tests can state the moves they expect. EncodeDstRecord
 * writes both axes and then the kind into the same three bytes; this works by OR because their
 * bits never overlap. DstHeaderBytes builds the block that precedes the records.
 */
#include "dst_test_encoder.h"

#include <stdexcept>

namespace {

// The bits of one axis for the place values 1, 3, 9, 27, 81: byte (0..2)
// and the bits for +1 and -1 of that digit.
struct Place {
  int byte;
  std::uint8_t plus;
  std::uint8_t minus;
};
constexpr Place kXPlaces[5] = {{0, 0x01, 0x02}, {1, 0x01, 0x02}, {0, 0x04, 0x08}, {1, 0x04, 0x08}, {2, 0x04, 0x08}};
constexpr Place kYPlaces[5] = {{0, 0x80, 0x40}, {1, 0x80, 0x40}, {0, 0x20, 0x10}, {1, 0x20, 0x10}, {2, 0x20, 0x10}};

// Takes the lowest digit first. For 5 the digits are -1, -1, 1, since -1 - 3 + 9 = 5; after five
// digits any value within ±121 is used up.
void Encode(int value, const Place (&places)[5], std::uint8_t (&bytes)[3]) {
  if (value < -121 || value > 121) throw std::invalid_argument("move beyond one record");
  for (const Place& place : places) {
    // C++ gives -1 % 3 as -1, so 3 is added to bring the remainder into 0..2.
    int digit = ((value % 3) + 3) % 3;  // balanced ternary: 0, 1 or 2 = -1
    if (digit == 2) digit = -1;
    if (digit == 1) bytes[place.byte] |= place.plus;
    if (digit == -1) bytes[place.byte] |= place.minus;
    value = (value - digit) / 3;
  }
}

}  // namespace

std::string EncodeDstRecord(int dx, int dy, DstTestKind kind) {
  std::uint8_t bytes[3] = {0, 0, 0};
  Encode(dx, kXPlaces, bytes);
  Encode(dy, kYPlaces, bytes);
  switch (kind) {
    case DstTestKind::kStitch: bytes[2] |= 0x03; break;
    case DstTestKind::kJump: bytes[2] |= 0x83; break;
    case DstTestKind::kColorChange: bytes[2] |= 0xC3; break;
    case DstTestKind::kMoveOnly: break;
  }
  return std::string(reinterpret_cast<const char*>(bytes), 3);
}

std::string DstHeaderBytes(int stitch_count, int plus_x, int minus_x, int plus_y, int minus_y,
                           const std::string& label) {
  auto field = [](const char* name, int value) {
    // Right-aligned to seven characters; a longer number is kept whole and lengthens its field.
    std::string number = std::to_string(value);
    return std::string(name) + std::string(number.size() < 7 ? 7 - number.size() : 0, ' ') + number + "\r";
  };
  std::string header = label + "\r" + field("ST:", stitch_count) + field("CO:", 0) + field("+X:", plus_x) +
                       field("-X:", minus_x) + field("+Y:", plus_y) + field("-Y:", minus_y) +
                       "AX:+    0\rAY:+    0\rMX:+    0\rMY:+    0\rPD:******\r\x1A";
  header.resize(512, ' ');
  return header;
}
