/*
 * Turns raw file bytes into skips, trimmed texts and colours for the layout readers.
 */
#include "formats/pcstitch/pcstitch_fields.h"

#include <stdexcept>

#include "base/binary_fields.h"
#include "base/text_fields.h"

namespace pcstitch {

void SkipBlocks32(ByteReader& in, int blocks) {
  for (int i = 0; i < blocks; ++i) SkipForward(in, in.I32());
}

std::string ReadString32(ByteReader& in) { return std::string(TrimBlanks(ReadPrefixedString(kLength32, in))); }

std::string ReadString32Untrimmed(ByteReader& in) { return ReadPrefixedString(kLength32, in); }

// The low byte is dropped: 0x11223344 becomes 0x112233.
Color ReadPackedColour(ByteReader& in) { return static_cast<Color>(in.U32() >> 8); }

Color ReadRgbTriple(ByteReader& in) {
  // Three separate statements fix the order of the reads; within one sum the operands could be
  // evaluated in any order.
  const std::int64_t r = in.I16();
  const std::int64_t g = in.I16();
  const std::int64_t b = in.I16();
  // Channels outside 0..255 wrap as the 32-bit sum does.
  return static_cast<Color>(static_cast<std::uint32_t>(r + 256 * g + 65536 * b));
}

void FailNarrowing() { throw std::out_of_range("value beyond its field"); }

}  // namespace pcstitch
