/*
 * Appends encoded fields to one growing string and returns the builder, so a fixture is written as
 * a chain of calls in file order. Numbers go through a ByteWriter made on the spot over that
 * string, so the string is the only state carried between calls. The text methods convert first
 * and then append, while the patch methods overwrite in place and leave the size as it was.
 */
#include "kit/byte_builder.h"

#include <fstream>
#include <stdexcept>

#include "base/byte_writer.h"
#include "base/text_codec.h"

// The field encodings are the program's own writer's.
ByteBuilder& ByteBuilder::U8(std::uint8_t v) {
  ByteWriter(bytes_).U8(v);
  return *this;
}
ByteBuilder& ByteBuilder::U16(std::uint16_t v) {
  ByteWriter(bytes_).U16(v);
  return *this;
}
ByteBuilder& ByteBuilder::U32(std::uint32_t v) {
  ByteWriter(bytes_).U32(v);
  return *this;
}
ByteBuilder& ByteBuilder::U16BE(std::uint16_t v) {
  ByteWriter(bytes_).U16BE(v);
  return *this;
}
ByteBuilder& ByteBuilder::U32BE(std::uint32_t v) {
  ByteWriter(bytes_).U32BE(v);
  return *this;
}
ByteBuilder& ByteBuilder::F32(float v) {
  ByteWriter(bytes_).F32(v);
  return *this;
}
ByteBuilder& ByteBuilder::F64(double v) {
  ByteWriter(bytes_).F64(v);
  return *this;
}
ByteBuilder& ByteBuilder::Bytes(std::initializer_list<std::uint8_t> bytes) {
  for (auto b : bytes) U8(b);
  return *this;
}
ByteBuilder& ByteBuilder::Bytes(std::string_view raw) {
  bytes_.append(raw);
  return *this;
}
ByteBuilder& ByteBuilder::Zeros(std::size_t count) {
  bytes_.append(count, '\0');
  return *this;
}
ByteBuilder& ByteBuilder::Text(std::string_view utf8) { return Bytes(EncodeWindows1252(utf8)); }
// The length counts converted bytes, not UTF-8 ones: "é" takes two bytes in UTF-8 but gives a
// length of 1. The converted text must fit in 255 bytes, as the cast keeps only the low 8 bits.
ByteBuilder& ByteBuilder::Text8(std::string_view utf8) {
  const std::string raw = EncodeWindows1252(utf8);
  return U8(static_cast<std::uint8_t>(raw.size())).Bytes(raw);
}
ByteBuilder& ByteBuilder::Text16(std::string_view utf8) {
  const std::string raw = EncodeWindows1252(utf8);
  return U16(static_cast<std::uint16_t>(raw.size())).Bytes(raw);
}
ByteBuilder& ByteBuilder::Text32(std::string_view utf8) {
  const std::string raw = EncodeWindows1252(utf8);
  return U32(static_cast<std::uint32_t>(raw.size())).Bytes(raw);
}
ByteBuilder& ByteBuilder::FixedText(std::string_view utf8, std::size_t width) {
  std::string raw = EncodeWindows1252(utf8);
  raw.resize(width, '\0');
  return Bytes(raw);
}
ByteBuilder& ByteBuilder::PatchU32(std::size_t offset, std::uint32_t v) {
  // Low half first, to stay little-endian: 0x12345678 at offset 8 puts 78 56 at 8 and 34 12 at 10.
  PatchU16(offset, v & 0xFFFF);
  return PatchU16(offset + 2, v >> 16);
}
ByteBuilder& ByteBuilder::PatchU16(std::size_t offset, std::uint16_t v) {
  // Both bytes must already exist: with 10 bytes written, offset 8 passes and 9 throws.
  if (offset + 2 > bytes_.size()) throw std::out_of_range("patch beyond the fixture");
  bytes_[offset] = static_cast<char>(v & 0xFF);
  bytes_[offset + 1] = static_cast<char>(v >> 8);
  return *this;
}
std::string ByteBuilder::WriteTo(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  // A failed open leaves the stream failed too, so this one check covers it.
  if (!out) throw std::runtime_error("cannot write fixture " + path);
  return path;
}
