#pragma once
// Builds binary fixtures byte by byte, the way a file format lays them out.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class ByteBuilder {
 public:
  ByteBuilder& U8(std::uint8_t v);
  ByteBuilder& I8(std::int8_t v) { return U8(static_cast<std::uint8_t>(v)); }
  ByteBuilder& U16(std::uint16_t v);  // little-endian
  ByteBuilder& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
  ByteBuilder& U32(std::uint32_t v);
  ByteBuilder& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
  ByteBuilder& U16BE(std::uint16_t v);
  ByteBuilder& U32BE(std::uint32_t v);
  ByteBuilder& F32(float v);
  ByteBuilder& F64(double v);
  ByteBuilder& Bytes(std::initializer_list<std::uint8_t> bytes);
  ByteBuilder& Bytes(std::string_view raw);
  ByteBuilder& Zeros(std::size_t count);
  // Text converted from UTF-8 to Windows-1252, without and with a length
  // in front (8, 16 or 32 bits, little-endian).
  ByteBuilder& Text(std::string_view utf8);
  ByteBuilder& Text8(std::string_view utf8);
  ByteBuilder& Text16(std::string_view utf8);
  ByteBuilder& Text32(std::string_view utf8);
  // Text in a fixed field, padded with zeros (cut when longer).
  ByteBuilder& FixedText(std::string_view utf8, std::size_t width);

  std::size_t Size() const { return bytes_.size(); }
  // Overwrites bytes already written (to patch a length or a checksum).
  ByteBuilder& PatchU32(std::size_t offset, std::uint32_t v);
  ByteBuilder& PatchU16(std::size_t offset, std::uint16_t v);

  const std::string& Data() const { return bytes_; }
  std::vector<std::uint8_t> Vector() const { return {bytes_.begin(), bytes_.end()}; }
  // Writes the bytes to a file; returns its path.
  std::string WriteTo(const std::string& path) const;

 private:
  std::string bytes_;
};
