/*
 * Splits values into bytes by shifts, so the output does not depend on the byte order of the
 * machine, and hands each group to Bytes. Bytes alone chooses the target: the buffer when there is
 * one, otherwise the file. The methods return the writer so that calls can be chained, and a
 * failed file write ends the chain by throwing.
 */
#include "base/byte_writer.h"

#include <cstring>

#include "base/replacement/replacing_file_writer.h"
#include "base/text_codec.h"

ByteWriter& ByteWriter::Bytes(std::string_view raw) {
  if (buffer_ != nullptr) {
    buffer_->append(raw);
  } else if (!file_->Write(raw)) {
    throw FieldError("write to " + file_->TargetPath() + " failed");
  }
  return *this;
}

ByteWriter& ByteWriter::U8(std::uint8_t v) {
  const char b = static_cast<char>(v);
  return Bytes(std::string_view(&b, 1));
}

ByteWriter& ByteWriter::U16(std::uint16_t v) {
  // Low byte first: 0x1234 is written as 34 12.
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  return Bytes(std::string_view(b, 2));
}

ByteWriter& ByteWriter::U32(std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  return Bytes(std::string_view(b, 4));
}

ByteWriter& ByteWriter::U16BE(std::uint16_t v) {
  const char b[2] = {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
  return Bytes(std::string_view(b, 2));
}

ByteWriter& ByteWriter::U32BE(std::uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF),
                     static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
  return Bytes(std::string_view(b, 4));
}

ByteWriter& ByteWriter::F32(float v) {
  std::uint32_t bits;
  // Copies the bit pattern unchanged; a cast would convert the number to an integer instead.
  std::memcpy(&bits, &v, sizeof bits);
  return U32(bits);
}

ByteWriter& ByteWriter::F64(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // The cast keeps the low 32 bits, which go out before the high ones.
  U32(static_cast<std::uint32_t>(bits));
  return U32(static_cast<std::uint32_t>(bits >> 32));
}

ByteWriter& ByteWriter::Text(std::string_view utf8) { return Bytes(EncodeWindows1252(utf8)); }
