#pragma once
// The field kinds every PCStitch layout reads: forward skips, blocks with a
// 32-bit length, texts with a 32-bit length, packed and triple colours, and
// the checked narrowing of file numbers into the model's 16-bit and byte
// fields. Sizes and counts from the file are checked against the bytes left
// before anything is skipped, read or allocated; every failure throws.
#include <cstdint>
#include <string>

#include "base/byte_reader.h"
#include "model/color.h"
#include "model/record_limits.h"

namespace pcstitch {

// Moves forward by count bytes; a negative count or one beyond the data
// throws (a size from the file never moves the read backwards).
inline void SkipForward(ByteReader& in, std::int64_t count) {
  if (count < 0) [[unlikely]]
    throw FieldError("backward skip");
  in.Skip(count);  // throws beyond the data
}
// Passes over `blocks` blocks of a 32-bit length and that many bytes.
void SkipBlocks32(ByteReader& in, int blocks = 1);

// A text after its 32-bit length, trimmed of blanks at both ends.
std::string ReadString32(ByteReader& in);
// The same as stored, blanks kept.
std::string ReadString32Untrimmed(ByteReader& in);

// A colour in the upper 24 bits of a 32-bit value, as 0x00BBGGRR.
Color ReadPackedColour(ByteReader& in);
// Three 16-bit numbers R, G, B as R + 256 G + 65536 B.
Color ReadRgbTriple(ByteReader& in);

[[noreturn]] void FailNarrowing();
// The value as a 16-bit field; throws std::out_of_range when it does not fit.
inline std::int16_t Narrow16(std::int64_t value) {
  if (value < -32768 || value > 32767) [[unlikely]]
    FailNarrowing();
  return static_cast<std::int16_t>(value);
}
// The value as a byte field; throws std::out_of_range outside 0..255.
inline std::uint8_t NarrowByte(std::int64_t value) {
  if (value < 0 || value > 255) [[unlikely]]
    FailNarrowing();
  return static_cast<std::uint8_t>(value);
}

// Throws unless `count` records of at least `bytes_each` bytes can follow
// (a negative count holds no records and passes). Counts are 32-bit and
// records small, so the product cannot overflow.
inline void CheckCount(const ByteReader& in, std::int64_t count, std::int64_t bytes_each) {
  if (count > 0 && count * bytes_each > in.Remaining()) [[unlikely]]
    throw FieldError("count beyond the data");
  CheckRecordCount(count);
}

}  // namespace pcstitch
