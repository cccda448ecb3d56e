#pragma once
// Reads little- and big-endian fields from bytes held in memory. Positions
// are 1-based, as the file formats count them: Position() is the number of
// the next byte to read. Every read checks the bytes left first and throws
// FieldError instead of reading past the end, so a damaged size never leads
// to a read or an allocation beyond the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/field_error.h"

class ByteReader {
 public:
  ByteReader() = default;
  // The bytes are not copied; they must outlive the reader.
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  // Asking where the data end, like reaching the end, counts as EndSeen().
  std::int64_t Length() const {
    end_seen_ = true;
    return Size();
  }
  // 1-based number of the next byte; Length() + 1 when everything was read.
  std::int64_t Position() const { return static_cast<std::int64_t>(next_) + 1; }
  std::int64_t Remaining() const {
    end_seen_ = true;
    return Size() - static_cast<std::int64_t>(next_);
  }
  bool AtEnd() const {
    if (next_ < bytes_.size()) return false;
    end_seen_ = true;
    return true;
  }

  // Moves to a 1-based position in 1..Length() + 1.
  void Seek(std::int64_t position);
  // Moves by a signed number of bytes, staying within 1..Length() + 1.
  void Skip(std::int64_t count);

  // The fixed-size reads are inline: readers call them in their inner loops.
  std::uint8_t U8() {
    Need(1);
    return static_cast<std::uint8_t>(bytes_[next_++]);
  }
  std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
  std::uint16_t U16() {
    Need(2);
    const auto* p = At(2);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    Need(4);
    const auto* p = At(4);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint16_t U16BE();
  std::int16_t I16BE() { return static_cast<std::int16_t>(U16BE()); }
  std::uint32_t U32BE();
  std::int32_t I32BE() { return static_cast<std::int32_t>(U32BE()); }
  float F32();
  double F64();
  // Up to `count` of the next bytes, without moving past them: fewer only
  // where the data end, which then counts as EndSeen(). Unlike Rest(), a
  // look ahead that stays short of the end keeps the furthest reach.
  std::string_view Peek(std::int64_t count) const {
    const std::size_t left = bytes_.size() - next_;
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (left < wanted) end_seen_ = true;
    return bytes_.substr(next_, std::min(wanted, left));
  }
  // The bytes not yet read, without moving past them.
  std::string_view Rest() const {
    rest_taken_ = true;
    return bytes_.substr(next_);
  }
  // One past the furthest byte read so far (Length() + 1 once the last byte
  // was read or the rest was taken whole): whether a read of a file's first
  // bytes stayed within them.
  std::int64_t FurthestReach() const {
    if (rest_taken_) return Size() + 1;
    return std::max(furthest_, Position());
  }
  // Whether anything read so far depended on where the data end: the end was
  // asked for, reached or read past. A refusal without it would be the same
  // over longer data that begin with these bytes.
  bool EndSeen() const { return end_seen_ || FurthestReach() > Size(); }
  // The next count raw bytes (a view into the data).
  std::string_view Bytes(std::int64_t count);
  // The next count bytes as Windows-1252 text, returned as UTF-8.
  std::string Text(std::int64_t count);

 private:
  std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
  // Throws unless count bytes are left.
  void Need(std::int64_t count) const {
    if (count < 0 || count > Size() - static_cast<std::int64_t>(next_)) [[unlikely]] {
      end_seen_ = true;
      FailNeed(count);
    }
  }
  [[noreturn]] static void FailNeed(std::int64_t count);
  // The next count bytes, already checked by Need; moves past them.
  const unsigned char* At(std::size_t count) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + next_);
    next_ += count;
    return p;
  }

  std::string_view bytes_;
  std::size_t next_ = 0;
  // Moves only forward between seeks, so the furthest reach is kept there.
  std::int64_t furthest_ = 1;
  mutable bool rest_taken_ = false;
  mutable bool end_seen_ = false;
};
