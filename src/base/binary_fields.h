#pragma once
// Fields shared by the readers and writers of every binary format: text
// lines, length-prefixed texts and blocks in either byte order, tagged
// values, and runs of repeated values. Lengths read from the data are checked
// against the bytes left before anything is read or allocated; every failure
// is a FieldError for the caller to handle.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

// Kinds of length in front of a text (ReadPrefixedString) or a block
// (SkipInFile); a positive kind is itself the length.
inline constexpr int kLength8 = -3;
inline constexpr int kLength16 = -1;
inline constexpr int kLength32 = -2;

// Reads up to a line feed, 256 bytes or the end of the data, whichever comes
// first. CR LF or LF at the end is dropped; a line without one is returned as
// TrimNuls(line, true). Throws when nothing is left to read.
std::string ReadTextLine(ByteReader& file);
// The same into the caller's buffer, which line after line keeps its storage.
void ReadTextLine(ByteReader& file, std::string& line);
// The same as a view: into the data for a plain ASCII line ended by a line
// feed, else into `scratch`. Valid until the data or the scratch changes.
std::string_view ReadTextLineView(ByteReader& file, std::string& scratch);

// The value with its bytes reversed, as a signed number.
std::int16_t SwapInt16(std::uint16_t value);
std::int32_t SwapInt32(std::uint32_t value);

// A text whose length is given by `kind`: kLength8 one byte, kLength16 a
// signed 16-bit number, kLength32 a 32-bit number (the wider two
// most-significant byte first when big_endian is set), a positive kind the
// length itself, 0 the empty text. A negative length, one beyond the bytes
// left, or any other kind throws.
std::string ReadPrefixedString(int kind, ByteReader& file, bool big_endian = false);

// Moves the read position. n <= -1000 skips |n| / 1000 blocks with a one-byte
// length, -999..-100 |n| / 100 blocks with a 32-bit length, -99..-10 |n| / 10
// blocks with a 16-bit length; -3, -2, -1 skip one block whose length is one
// byte, 32 bits or 16 bits (signed); any other n moves by n bytes. A block is
// its length field and that many bytes. Block lengths follow big_endian.
void SkipInFile(std::int32_t n, ByteReader& file, bool big_endian = false);

// A tag byte whose top two bits choose what follows: 00 one unsigned byte,
// 01 a signed 16-bit number, 10 a signed 32-bit number, 11 a text of
// (tag & 63) bytes. Numbers are returned in decimal.
std::string ReadTaggedValue(ByteReader& file);

// `count` bytes of value modulo 256 (nothing for count < 1).
void PutFillBytes(ByteWriter& out, int count, int value);
// The value `count` times (nothing for count < 1).
void PutInt16Repeated(ByteWriter& out, int count, std::int16_t value);
void PutInt32Repeated(ByteWriter& out, int count, std::int32_t value);

// The text in Windows-1252 after its length: mode 1 one byte (more than 255
// characters throws), mode 2 16 bits (more than 32,767 throws), mode 3 32
// bits, any other mode no length.
void PutPrefixedString(ByteWriter& out, std::string_view utf8, int mode);
