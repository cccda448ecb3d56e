// Inflating with a bound on the output.
#include "base/bounded_inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// The buffer starts at zlib's worst-case size; compress then stores the real length in size, and
// the string is cut to it. Without that cut, the unused zeros would follow the stream.
std::string Compress(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                     static_cast<uLong>(bytes.size())),
            Z_OK);
  out.resize(size);
  return out;
}

// The i / 300 term shifts the sequence by one every 300 bytes, so the data does not simply repeat
// every 256 bytes and a misplaced stretch shows up in the comparison.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 300) & 0xFF);
  return bytes;
}

TEST(BoundedInflate, InflatesWholeStreamsOfAnySize) {
  for (std::size_t size : {0u, 1u, 4095u, 4096u, 100000u, 3000000u}) {
    const std::string bytes = Pattern(size);
    // Earlier content must be replaced, not appended to, even when the stream inflates to nothing.
    std::string out = "old";
    ASSERT_TRUE(InflateBounded(Compress(bytes), std::size_t{1} << 30, out)) << size;
    EXPECT_EQ(out, bytes) << size;
  }
}

// The bound is inclusive: a million bytes fit a bound of a million and fail at 999999. A failure
// also clears the output, so no partial text is left. With a bound of 0 only an empty stream
// passes.
TEST(BoundedInflate, OutputPastTheBoundFails) {
  const std::string compressed = Compress(std::string(1000000, 'a'));  // about 1 KB
  std::string out;
  EXPECT_TRUE(InflateBounded(compressed, 1000000, out));
  EXPECT_EQ(out.size(), 1000000u);
  EXPECT_FALSE(InflateBounded(compressed, 999999, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(InflateBounded(compressed, 100, out));
  EXPECT_FALSE(InflateBounded(Compress("x"), 0, out));
  EXPECT_TRUE(InflateBounded(Compress(""), 0, out));
}

TEST(BoundedInflate, ACutStreamFails) {
  const std::string compressed = Compress(Pattern(50000));
  std::string out;
  // Dropping the last four bytes removes just the checksum, so all data is there, yet the stream
  // still counts as incomplete.
  for (std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{2}, compressed.size() / 2,
                           compressed.size() - 4, compressed.size() - 1}) {
    EXPECT_FALSE(InflateBounded(compressed.substr(0, keep), 1 << 20, out)) << keep;
    EXPECT_TRUE(out.empty());
  }
}

TEST(BoundedInflate, BadDataFails) {
  std::string out;
  EXPECT_FALSE(InflateBounded("plain text, not a zlib stream", 1 << 20, out));
  std::string compressed = Compress(Pattern(20000));
  compressed[compressed.size() - 2] = static_cast<char>(compressed[compressed.size() - 2] ^ 1);  // the checksum
  EXPECT_FALSE(InflateBounded(compressed, 1 << 20, out));
  std::string damaged = Compress(Pattern(20000));
  // Starting at 2 keeps the two-byte zlib header intact, so the failure comes from the damage
  // behind it and not from an unrecognised stream.
  for (std::size_t i = 2; i < damaged.size(); i += 5) damaged[i] = static_cast<char>(damaged[i] ^ 0x33);
  EXPECT_FALSE(InflateBounded(damaged, 1 << 20, out));
}

TEST(BoundedInflate, BytesAfterTheStreamAreIgnored) {
  std::string out;
  EXPECT_TRUE(InflateBounded(Compress("chunk") + "trailing", 100, out));
  EXPECT_EQ(out, "chunk");
}

}  // namespace
