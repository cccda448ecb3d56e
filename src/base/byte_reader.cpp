/*
 * Moves the position and reads the wider fields over one view of the data. A read first checks the
 * bytes left and then advances, so a failed check leaves the position unchanged; F64 makes two
 * such reads and can stop between them.
 */
#include "base/byte_reader.h"

#include <algorithm>
#include <cstring>

#include "base/text_codec.h"

void ByteReader::FailNeed(std::int64_t count) {
  if (count < 0) throw FieldError("negative field length");
  throw FieldError("read past the end of the data");
}

void ByteReader::Seek(std::int64_t position) {
  if (position < 1 || position > Size() + 1) {
    end_seen_ = true;
    throw FieldError("position outside the data");
  }
  // Recorded before the move, since a seek backwards would otherwise lose how far reading had
  // come.
  furthest_ = std::max(furthest_, Position());
  next_ = static_cast<std::size_t>(position - 1);
}

void ByteReader::Skip(std::int64_t count) {
  furthest_ = std::max(furthest_, Position());
  // The count is compared with the room on either side instead of being added first, so a huge one
  // cannot overflow. At offset 4 of 10 bytes, -4 to 6 is allowed.
  if (count < -static_cast<std::int64_t>(next_) || count > Size() - static_cast<std::int64_t>(next_)) {
    end_seen_ = true;
    throw FieldError("position outside the data");
  }
  next_ = static_cast<std::size_t>(static_cast<std::int64_t>(next_) + count);
}

std::uint16_t ByteReader::U16BE() {
  Need(2);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + next_);
  next_ += 2;
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t ByteReader::U32BE() {
  Need(4);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + next_);
  next_ += 4;
  // Widened to unsigned before shifting, so a first byte of 0x80 or more does not run into the
  // sign bit of an int.
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

float ByteReader::F32() {
  const std::uint32_t bits = U32();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double ByteReader::F64() {
  const std::uint64_t low = U32();
  const std::uint64_t high = U32();
  // The low word comes first in the data, as ByteWriter::F64 writes it.
  const std::uint64_t bits = low | (high << 32);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string_view ByteReader::Bytes(std::int64_t count) {
  Need(count);
  std::string_view out = bytes_.substr(next_, static_cast<std::size_t>(count));
  next_ += static_cast<std::size_t>(count);
  return out;
}

std::string ByteReader::Text(std::int64_t count) { return DecodeWindows1252(Bytes(count)); }
