/*
 * Decodes and encodes composite fields on top of ByteReader and ByteWriter; the reader keeps the
 * position and checks bounds. Length fields pass through ReadLength, which widens them to 64 bits
 * so that a negative one can be refused before the reader moves. Block skips and prefixed texts
 * share that path, and a tagged value of the text kind joins it through ReadPrefixedString.
 */
#include "base/binary_fields.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/text_codec.h"
#include "base/text_fields.h"

namespace {

constexpr std::size_t kMaxLineBytes = 256;

// The length field of a block or text of the given kind.
std::int64_t ReadLength(int kind, ByteReader& file, bool big_endian) {
  switch (kind) {
    case kLength8:
      return file.U8();
    case kLength16:
      return big_endian ? file.I16BE() : file.I16();
    case kLength32:
      return big_endian ? file.I32BE() : file.I32();
    default:
      throw FieldError("unknown length kind");
  }
}

void SkipBlocks(std::int64_t blocks, int kind, ByteReader& file, bool big_endian) {
  for (std::int64_t i = 0; i < blocks; ++i) {
    const std::int64_t length = ReadLength(kind, file, big_endian);
    // Skip accepts negative counts, so without this test a damaged length would move the reader
    // backwards.
    if (length < 0) throw FieldError("negative block length");
    file.Skip(length);
  }
}

}  // namespace

std::string ReadTextLine(ByteReader& file) {
  std::string line;
  ReadTextLine(file, line);
  return line;
}

void ReadTextLine(ByteReader& file, std::string& line) {
  const std::string_view view = ReadTextLineView(file, line);
  // The view may already be the whole of line, used as scratch; only a view into the data still
  // has to be copied.
  if (view.data() != line.data()) line.assign(view);
}

std::string_view ReadTextLineView(ByteReader& file, std::string& scratch) {
  if (file.AtEnd()) throw FieldError("read past the end of the data");
  // A peek, not the rest: the line alone counts as read, so that a read of
  // a file's first bytes knows whether it stayed within them.
  const std::string_view rest = file.Peek(static_cast<std::int64_t>(kMaxLineBytes));
  const std::size_t limit = rest.size();
  const void* feed = std::memchr(rest.data(), '\n', limit);
  std::string_view raw =
      file.Bytes(feed == nullptr ? static_cast<std::int64_t>(limit)
                                 : static_cast<const char*>(feed) - rest.data() + 1);
  // No line feed within the peeked bytes, so all of them were consumed as one line. A line of
  // exactly 256 bytes followed by a feed therefore yields its text here and an empty line on the
  // next call, which finds the feed first.
  if (feed == nullptr) {
    scratch = TrimNuls(DecodeWindows1252(raw), true);
    return scratch;
  }
  raw.remove_suffix(1);
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  // Most lines are plain ASCII: they are their own UTF-8.
  unsigned char high = 0;
  // Collects the high bits of all bytes, so that one comparison after the loop tells whether the
  // line needs decoding.
  for (char c : raw) high |= static_cast<unsigned char>(c);
  if (high < 0x80) return raw;
  scratch = DecodeWindows1252(raw);
  return scratch;
}

std::int16_t SwapInt16(std::uint16_t value) {
  // The cast to 16 bits drops what the left shift pushed above them: 0x1234 gives 0x123400 | 0x12,
  // cut to 0x3412.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((value >> 8) | (value << 8)));
}

std::int32_t SwapInt32(std::uint32_t value) {
  return static_cast<std::int32_t>((value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) |
                                   (value << 24));
}

std::string ReadPrefixedString(int kind, ByteReader& file, bool big_endian) {
  // Zero counts as a length here, so ReadLength is asked only about negative kinds and throws for
  // those it does not know.
  const std::int64_t length = kind >= 0 ? kind : ReadLength(kind, file, big_endian);
  if (length < 0) throw FieldError("negative text length");
  if (length == 0) return "";
  return file.Text(length);  // checks the length against the bytes left
}

void SkipInFile(std::int32_t n, ByteReader& file, bool big_endian) {
  // Widened before negating, because the negative of the smallest 32-bit number does not fit in 32
  // bits.
  const std::int64_t magnitude = -static_cast<std::int64_t>(n);
  if (n <= -1000) {
    // The division drops the remainder: -2500 skips two blocks, just as -2000 does.
    SkipBlocks(magnitude / 1000, kLength8, file, big_endian);
  } else if (n <= -100) {
    SkipBlocks(magnitude / 100, kLength32, file, big_endian);
  } else if (n <= -10) {
    SkipBlocks(magnitude / 10, kLength16, file, big_endian);
  } else if (n == kLength8 || n == kLength16 || n == kLength32) {
    SkipBlocks(1, n, file, big_endian);
  } else {
    // Reached by zero, positive counts and -4 to -9; the negative ones move the reader back.
    file.Skip(n);
  }
}

std::string ReadTaggedValue(ByteReader& file) {
  const std::uint8_t tag = file.U8();
  switch (tag >> 6) {
    case 0:
      return std::to_string(file.U8());
    case 1:
      return std::to_string(file.I16());
    case 2:
      return std::to_string(file.I32());
    default:
      // The masked tag is 0 to 63, never negative, so it is taken as the length itself: tag 0xC5
      // has top bits 11 and is followed by five bytes of text.
      return ReadPrefixedString(tag & 63, file);
  }
}

void PutFillBytes(ByteWriter& out, int count, int value) {
  if (count < 1) return;
  // The mask keeps the low eight bits, so -1 writes bytes of 0xFF.
  out.Bytes(std::string(static_cast<std::size_t>(count), static_cast<char>(value & 0xFF)));
}

void PutInt16Repeated(ByteWriter& out, int count, std::int16_t value) {
  for (int i = 0; i < count; ++i) out.I16(value);
}

void PutInt32Repeated(ByteWriter& out, int count, std::int32_t value) {
  for (int i = 0; i < count; ++i) out.I32(value);
}

void PutPrefixedString(ByteWriter& out, std::string_view utf8, int mode) {
  // Encoded first, because the length field counts Windows-1252 bytes: an accented letter of two
  // UTF-8 bytes counts as one.
  const std::string bytes = EncodeWindows1252(utf8);
  switch (mode) {
    case 1:
      // Tested before the length is written, so a refused text leaves no partial field in the
      // output.
      if (bytes.size() > 255) throw FieldError("text too long for a one-byte length");
      out.U8(static_cast<std::uint8_t>(bytes.size()));
      break;
    case 2:
      if (bytes.size() > 32767) throw FieldError("text too long for a 16-bit length");
      out.I16(static_cast<std::int16_t>(bytes.size()));
      break;
    case 3:
      if (bytes.size() > 0x7FFFFFFFu) throw FieldError("text too long for a 32-bit length");
      out.I32(static_cast<std::int32_t>(bytes.size()));
      break;
    default:
      break;
  }
  out.Bytes(bytes);
}
