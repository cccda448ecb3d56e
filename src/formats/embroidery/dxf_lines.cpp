/*
 * Cuts one line at a time out of a text held elsewhere, moving an offset forward and copying only
 * what has to be decoded.
 */
#include "formats/embroidery/dxf_lines.h"

#include <algorithm>
#include <cstring>

#include "base/field_error.h"
#include "base/text_codec.h"
#include "base/text_fields.h"

std::string_view DxfLineScanner::Next(std::string& buffer) {
  constexpr std::size_t kMaxLineBytes = 256;
  if (AtEnd()) throw FieldError("read past the end of the data");
  const std::size_t limit = std::min(kMaxLineBytes, text_.size() - at_);
  const char* start = text_.data() + at_;
  const auto* feed = static_cast<const char*>(std::memchr(start, '\n', limit));
  if (feed == nullptr) {
    // With no line feed in reach, exactly these bytes are taken, so the rest of a longer line
    // comes back as the next line.
    at_ += limit;
    buffer = TrimNuls(DecodeWindows1252(std::string_view(start, limit)), true);
    return buffer;
  }
  std::string_view line(start, static_cast<std::size_t>(feed - start));
  at_ += line.size() + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return line;
  buffer = DecodeWindows1252(line);
  return buffer;
}
