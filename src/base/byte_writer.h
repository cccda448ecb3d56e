#pragma once
// Appends little-endian fields and Windows-1252 texts either to a buffer in
// memory or to a file being replaced. A failed file write throws FieldError
// so that the writer's own handling stops the export.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/field_error.h"

class ReplacingFileWriter;

class ByteWriter {
 public:
  explicit ByteWriter(std::string& buffer) : buffer_(&buffer) {}
  explicit ByteWriter(ReplacingFileWriter& file) : file_(&file) {}

  ByteWriter& Bytes(std::string_view raw);
  ByteWriter& U8(std::uint8_t v);
  ByteWriter& I8(std::int8_t v) { return U8(static_cast<std::uint8_t>(v)); }
  ByteWriter& U16(std::uint16_t v);
  ByteWriter& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
  ByteWriter& U32(std::uint32_t v);
  ByteWriter& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
  ByteWriter& U16BE(std::uint16_t v);
  ByteWriter& U32BE(std::uint32_t v);
  ByteWriter& F32(float v);
  ByteWriter& F64(double v);
  // UTF-8 text written as Windows-1252 bytes, without length or terminator.
  ByteWriter& Text(std::string_view utf8);

 private:
  std::string* buffer_ = nullptr;
  ReplacingFileWriter* file_ = nullptr;
};
