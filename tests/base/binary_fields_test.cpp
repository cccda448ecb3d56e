/*
 * Checks the helpers that read and write fields of binary data, both directly and in composed
 * forms such as text lines, length-prefixed strings, skipped blocks and tagged values. The input
 * bytes come from a ByteBuilder, so the expected layout is stated apart from the reader and writer
 * under test. A read is judged by its value and often by the position it leaves, because the next
 * field starts there. Positions count from 1, and data that can't satisfy a request must raise
 * FieldError rather than give a partial value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/binary_fields.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/replacement/replacing_file_writer.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"

namespace {

// The fields add up to 25 bytes, read in the order they were built. The end position is Length() +
// 1, so 26 is still a valid place to stand while 27 is refused.
TEST(ByteReader, ReadsFieldsInBothByteOrdersWithOneBasedPositions) {
  const std::string data =
      ByteBuilder().U8(0xFE).I16(-2).U32(0x12345678).U16BE(0xABCD).U32BE(0x01020304).F32(1.5f).F64(-2.25).Data();
  ByteReader r(data);
  EXPECT_EQ(r.Position(), 1);
  EXPECT_EQ(r.I8(), -2);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.U32(), 0x12345678u);
  EXPECT_EQ(r.U16BE(), 0xABCD);
  EXPECT_EQ(r.I32BE(), 0x01020304);
  EXPECT_EQ(r.F32(), 1.5f);
  EXPECT_EQ(r.F64(), -2.25);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Position(), r.Length() + 1);
  // Position 2 is the first byte of the little-endian -2, stored as FE FF. Reading it moves to
  // position 3, so the later Skip(-3) would land on 0, before the first byte.
  r.Seek(2);
  EXPECT_EQ(r.U8(), 0xFE);  // low byte of -2
  EXPECT_THROW(r.Seek(0), FieldError);
  EXPECT_THROW(r.Seek(r.Length() + 2), FieldError);
  EXPECT_THROW(r.Skip(-3), FieldError);
}

// Each request exceeds the three bytes there or is negative. The length of 2^40 must be refused by
// comparing it with what is left.
TEST(ByteReader, NeverReadsPastTheEnd) {
  const std::string three = ByteBuilder().Bytes({1, 2, 3}).Data();
  const std::function<void(ByteReader&)> reads[] = {
      [](ByteReader& r) { r.U32(); },        [](ByteReader& r) { r.U32BE(); },
      [](ByteReader& r) { r.F64(); },        [](ByteReader& r) { r.Bytes(4); },
      [](ByteReader& r) { r.Bytes(-1); },    [](ByteReader& r) { r.Skip(4); },
      [](ByteReader& r) { r.Text(1LL << 40); },
  };
  for (const auto& read : reads) {
    // A new reader for each request keeps one failure from influencing the next, and makes
    // position 1 the expected value every time.
    ByteReader r(three);
    EXPECT_THROW(read(r), FieldError);
    EXPECT_EQ(r.Position(), 1);  // a failed read consumes nothing
  }
}

// The swapped bits are taken as signed: 0x0080 becomes 0x8000, which is -32768, and 0x0500 becomes
// 0x0005, which is 5.
TEST(BinaryFields, SwapsBytesIntoSignedValues) {
  EXPECT_EQ(SwapInt16(0x0080), -32768);
  EXPECT_EQ(SwapInt16(0xFFFF), -1);
  EXPECT_EQ(SwapInt16(0x0500), 5);
  EXPECT_EQ(SwapInt32(0x00000080u), static_cast<std::int32_t>(0x80000000u));
  EXPECT_EQ(SwapInt32(0x78563412u), 0x12345678);
}

// One read takes at most 256 bytes, line break included. With 255 x's the LF is the 256th byte and
// is consumed, leaving position 257; with 256 x's the read stops at the same position, but the LF
// is still unread. A NUL cuts the text but not the bytes consumed: AB, NUL, C leaves position 5,
// past all four bytes.
TEST(BinaryFields, ReadsTextLines) {
  struct Case {
    std::string bytes;
    std::string line;
    std::int64_t next;  // position after the read
  } cases[] = {
      {ByteBuilder().Bytes("AB\r\nCD").Data(), "AB", 5},
      {ByteBuilder().Bytes("AB\nCD").Data(), "AB", 4},
      {ByteBuilder().Bytes("AB\r\n").Data(), "AB", 5},
      {ByteBuilder().Bytes("  AB  ").Data(), "AB", 7},                     // last byte: trimmed
      {ByteBuilder().Bytes("AB").U8(0).Bytes("C").Data(), "AB", 5},        // cut at a NUL
      {ByteBuilder().U8(0).Bytes("AB").Data(), "", 4},                     // NUL first
      {ByteBuilder().Bytes(" x\t\n").Data(), " x\t", 5},                   // LF alone: no trimming
      {ByteBuilder().Bytes(std::string(300, 'x')).Data(), std::string(256, 'x'), 257},
      {ByteBuilder().Text("Caf\xC3\xA9\n").Data(), "Caf\xC3\xA9", 6},      // 1252 decoded
      {ByteBuilder().Bytes(std::string(255, 'x') + "\nA").Data(), std::string(255, 'x'), 257},
      {ByteBuilder().Bytes(std::string(256, 'x') + "\n").Data(), std::string(256, 'x'), 257},
  };
  // The buffer starts filled and is carried from case to case, so text that a shorter or empty
  // line failed to replace would show up in the comparison.
  std::string buffer = "left from the line before";
  for (const Case& c : cases) {
    // The returning, filling and viewing forms each get their own reader and must agree on both
    // text and position.
    ByteReader r(c.bytes);
    EXPECT_EQ(ReadTextLine(r), c.line) << c.bytes;
    EXPECT_EQ(r.Position(), c.next) << c.bytes;
    ByteReader again(c.bytes);
    ReadTextLine(again, buffer);
    EXPECT_EQ(buffer, c.line) << c.bytes;
    EXPECT_EQ(again.Position(), c.next) << c.bytes;
    ByteReader viewed(c.bytes);
    EXPECT_EQ(ReadTextLineView(viewed, buffer), c.line) << c.bytes;
    EXPECT_EQ(viewed.Position(), c.next) << c.bytes;
  }
  // Having no bytes at all is an error, unlike a line that is merely empty.
  ByteReader empty("");
  EXPECT_THROW(ReadTextLine(empty), FieldError);
}

// The kind is either one of the named length widths or a plain count: 5 takes five bytes with no
// prefix, and 0 takes none. A prefix counts stored bytes, not UTF-8 bytes, so length 2 over E9 7A
// gives a three-byte UTF-8 text.
TEST(BinaryFields, ReadsPrefixedStringsOfEveryKind) {
  struct Case {
    int kind;
    bool big_endian;
    std::string bytes;
    std::string text;
  } cases[] = {
      {kLength16, true, ByteBuilder().U16BE(5).Bytes("HELLOx").Data(), "HELLO"},
      {kLength16, false, ByteBuilder().I16(5).Bytes("HELLOx").Data(), "HELLO"},
      {kLength32, false, ByteBuilder().U32(3).Bytes("abcd").Data(), "abc"},
      {kLength32, true, ByteBuilder().U32BE(3).Bytes("abcd").Data(), "abc"},
      {kLength8, false, ByteBuilder().U8(2).Bytes("\xE9zz").Data(), "\xC3\xA9z"},
      {5, false, ByteBuilder().Bytes("HELLOx").Data(), "HELLO"},
      {0, false, ByteBuilder().Bytes("x").Data(), ""},
      {kLength16, false, ByteBuilder().I16(0).Data(), ""},
  };
  for (const Case& c : cases) {
    ByteReader r(c.bytes);
    EXPECT_EQ(ReadPrefixedString(c.kind, r, c.big_endian), c.text) << c.kind;
  }
}

// A length is checked against the bytes that remain before it is believed. In the wrong-order case
// the bytes 10 00 00 00 read big-endian give 0x10000000, about 268 million, with three bytes left.
TEST(BinaryFields, RejectsShortNegativeAndHostileLengths) {
  struct Case {
    int kind;
    bool big_endian;
    std::string bytes;
  } cases[] = {
      {kLength16, false, ByteBuilder().I16(-1).Bytes("abc").Data()},                // negative
      {kLength32, false, ByteBuilder().I32(-5).Bytes("abc").Data()},                // negative
      {kLength32, false, ByteBuilder().U32(0x7FFFFFFF).Bytes("abc").Data()},        // huge
      {kLength32, true, ByteBuilder().U32(0x10).Bytes("abc").Data()},               // wrong order: huge
      {kLength16, false, ByteBuilder().I16(4).Bytes("abc").Data()},                 // one byte short
      {kLength8, false, ByteBuilder().U8(9).Data()},                                 // nothing after the length
      {kLength16, false, ByteBuilder().U8(1).Data()},                                // truncated length
      {kLength32, false, ByteBuilder().Bytes({1, 0, 0}).Data()},                     // truncated length
      {4, false, ByteBuilder().Bytes("abc").Data()},                                 // fixed length too long
      {-4, false, ByteBuilder().Bytes("abcd").Data()},                               // no such kind
  };
  for (const Case& c : cases) {
    ByteReader r(c.bytes);
    EXPECT_THROW(ReadPrefixedString(c.kind, r, c.big_endian), FieldError) << c.kind;
  }
}

// A count of 0 or more moves forward by bytes. Among negative counts, the size picks the meaning:
// tens skip blocks with 16-bit lengths, hundreds 32-bit and thousands one-byte lengths, while -1,
// -2 and -3 skip a single block of 16, 32 or 8 bits. For -20 the first blocks take 2+1 and 2+2
// bytes, so position 1 becomes 8.
TEST(BinaryFields, SkipsBytesAndBlocks) {
  const std::string three16 = ByteBuilder().I16(1).Bytes("a").I16(2).Bytes("bb").I16(0).U8(0x77).Data();
  const std::string two32 = ByteBuilder().U32(1).Bytes("a").U32(0).U8(0x77).Data();
  const std::string three8 = ByteBuilder().U8(2).Bytes("ab").U8(0).U8(1).Bytes("c").U8(0x77).Data();
  const std::string big = ByteBuilder().U16BE(2).Bytes("ab").U32BE(1).Bytes("c").U8(0x77).Data();
  const std::string bytes = ByteBuilder().Bytes("0123456789").U8(0x77).Data();
  struct Case {
    std::int32_t n;
    bool big_endian;
    const std::string* data;
    std::int64_t start;
    std::int64_t next;
  } cases[] = {
      {-20, false, &three16, 1, 8},   // two blocks of 16-bit length
      {-30, false, &three16, 1, 10},
      {-200, false, &two32, 1, 10},   // two blocks of 32-bit length
      {-120, false, &two32, 1, 6},    // one block of 32-bit length, not twelve of 16 bits
      {-3000, false, &three8, 1, 7},  // three blocks of one-byte length
      {-1, true, &big, 1, 5},         // one 16-bit block, big-endian
      {-2, true, &big, 5, 10},        // one 32-bit block, big-endian
      {-3, false, &three8, 1, 4},
      {10, false, &bytes, 1, 11},
      {0, false, &bytes, 3, 3},
      {-5, false, &bytes, 9, 4},      // -9..-4 move back
  };
  for (const Case& c : cases) {
    ByteReader r(*c.data);
    // The start matters for the second big-endian block, which begins at 5, and for the backward
    // move from 9 to 4.
    r.Seek(c.start);
    SkipInFile(c.n, r, c.big_endian);
    EXPECT_EQ(r.Position(), c.next) << c.n;
  }
}

// Two blocks are asked for, so a valid first block is not enough when the second has no length to
// read.
TEST(BinaryFields, SkipFailsOnDamagedBlocks) {
  const std::string cases[] = {
      ByteBuilder().I16(-1).Bytes("abc").Data(),  // negative length would move back
      ByteBuilder().I16(9).Bytes("abc").Data(),   // beyond the end
      ByteBuilder().I16(1).Bytes("a").Data(),     // second block missing
  };
  for (const std::string& data : cases) {
    ByteReader r(data);
    EXPECT_THROW(SkipInFile(-20, r), FieldError);
  }
  ByteReader r(ByteBuilder().Bytes("abc").Data());
  // From position 1 in three bytes, 4 would land on 5, one past the end position 4, and -4 would
  // land before the first byte.
  EXPECT_THROW(SkipInFile(4, r), FieldError);
  EXPECT_THROW(SkipInFile(-4, r), FieldError);
}

// The tag byte decides how the rest is read: 0x00 precedes one unsigned byte, 0x40 and 0x43 a
// 16-bit value, 0x80 a 32-bit value. For text the tag carries the length as well, so 0xC3 takes
// three characters and 0xC0 none. Bytes 10 27 are 0x2710, giving "10000".
TEST(BinaryFields, ReadsTaggedValues) {
  const std::pair<std::string, std::string> cases[] = {
      {ByteBuilder().U8(0x43).Bytes({0x10, 0x27}).Data(), "10000"},
      {ByteBuilder().U8(0x40).I16(-2).Data(), "-2"},
      {ByteBuilder().U8(0x80).I32(-70000).Data(), "-70000"},
      {ByteBuilder().U8(0xC3).Bytes("ABC").Data(), "ABC"},
      {ByteBuilder().U8(0xC0).Data(), ""},
      {ByteBuilder().Bytes({0x00, 0xFF}).Data(), "255"},
  };
  for (const auto& [bytes, text] : cases) {
    ByteReader r(bytes);
    EXPECT_EQ(ReadTaggedValue(r), text);
    EXPECT_TRUE(r.AtEnd());
  }
  // No tag at all, then each form of value with at least one byte too few.
  const std::string truncated[] = {"", ByteBuilder().U8(0x40).U8(1).Data(), ByteBuilder().U8(0x80).U16(1).Data(),
                                   ByteBuilder().U8(0xC3).Bytes("AB").Data(), ByteBuilder().U8(0x00).Data()};
  for (const std::string& bytes : truncated) {
    ByteReader r(bytes);
    EXPECT_THROW(ReadTaggedValue(r), FieldError);
  }
}

// Only the low byte of a fill value is written, so 0x141 gives 0x41, and a repeat count of zero or
// below writes nothing. The last argument of PutPrefixedString selects the prefix: 1, 2 and 3
// stand for 8, 16 and 32 bits, and 0 for none.
TEST(BinaryFields, WritesRepeatedValuesAndPrefixedStrings) {
  std::string out;
  ByteWriter w(out);
  PutFillBytes(w, 3, 0x141);
  PutFillBytes(w, 0, 1);
  PutInt16Repeated(w, 2, -2);
  PutInt16Repeated(w, -1, 7);
  PutInt32Repeated(w, 1, 0x01020304);
  PutPrefixedString(w, "Caf\xC3\xA9", 1);
  PutPrefixedString(w, "ab", 2);
  PutPrefixedString(w, "ab", 3);
  PutPrefixedString(w, "xy", 0);
  const std::string expected = ByteBuilder()
                                   .Bytes({0x41, 0x41, 0x41})
                                   .I16(-2)
                                   .I16(-2)
                                   .U32(0x01020304)
                                   .Text8("Caf\xC3\xA9")
                                   .Text16("ab")
                                   .Text32("ab")
                                   .Bytes("xy")
                                   .Data();
  EXPECT_EQ(out, expected);
  // What is written reads back.
  ByteReader r(out);
  // Eleven bytes lie before the first string: three fill bytes, two 16-bit values and one 32-bit
  // value.
  SkipInFile(11, r);
  EXPECT_EQ(ReadPrefixedString(kLength8, r), "Caf\xC3\xA9");
  EXPECT_EQ(ReadPrefixedString(kLength16, r), "ab");
  EXPECT_EQ(ReadPrefixedString(kLength32, r), "ab");
}

// A one-byte length holds up to 255. The 16-bit length is read back as signed, so 32768 would
// return as a negative length. The output must stay empty after a refusal, since a prefix without
// its text would shift every later field.
TEST(BinaryFields, RefusesTextsTooLongForTheirLength) {
  std::string out;
  ByteWriter w(out);
  EXPECT_THROW(PutPrefixedString(w, std::string(256, 'a'), 1), FieldError);
  EXPECT_THROW(PutPrefixedString(w, std::string(32768, 'a'), 2), FieldError);
  EXPECT_TRUE(out.empty());
  PutPrefixedString(w, std::string(255, 'a'), 1);
  // One length byte plus 255 characters.
  EXPECT_EQ(out.size(), 256u);
}

// The same chain of fields goes to a file instead of a string. The euro sign is three bytes in
// UTF-8 but the single byte 0x80 in code page 1252.
TEST(ByteWriter, WritesFieldsThroughAReplacingFile) {
  TempFolder folder;
  ReplacingFileWriter file(folder.File("out.bin"));
  ASSERT_TRUE(file.IsOpen());
  ByteWriter w(file);
  w.U8(1).I16(-2).U32(3).U16BE(4).U32BE(5).F32(0.5f).F64(1.0).Text("\xE2\x82\xAC");
  // The commit has to succeed before the named file is read back, as that is when the new content
  // takes its place.
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadWholeFile(folder.File("out.bin")),
            ByteBuilder().U8(1).I16(-2).U32(3).U16BE(4).U32BE(5).F32(0.5f).F64(1.0).Bytes({0x80}).Data());
}

}  // namespace
