/*
 * Assembles small embroidery files in memory, byte by byte, so that tests can state exactly what a
 * reader is given. Record functions return a few bytes each; tests join them into one string and
 * hand it to the matching file function, which puts the header and tables in front. Counts and
 * lengths are derived from the data unless the caller passes one, which allows a file whose header
 * disagrees with its contents. The last function compares such bytes with a file on disk.
 */
#include "stitch_file_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "kit/byte_builder.h"
#include "kit/test_files.h"

std::vector<TestPoint> TestPoints(const PatternModel& pattern) {
  // Jumps and repeated points are kept, so the result has one entry per record.
  std::vector<TestPoint> points;
  for (const PointStitch& s : pattern.EmbroideryStitches) points.push_back({s.X, s.Y, s.ColorIndex, s.Style});
  return points;
}

std::string PesTestFile::Bytes() const {
  ByteBuilder b;
  b.Text("#PES").Text(version_);
  b.U32(0);  // the PEC offset, patched below
  b.Zeros(4);
  b.Text8(name_);
  // Other versions get no thread list: their threads_ are left out without notice.
  const bool listed = version_ == "0050" || version_ == "0056" || version_ == "0060";
  if (listed) {
    b.Text8("").Text8("");
    b.Zeros(version_ == "0060" ? 69 : 57);
    b.I16(static_cast<std::int16_t>(threads_.size()));
    for (const PesTestThread& t : threads_) {
      b.Text8(t.Code).U8(t.Red).U8(t.Green).U8(t.Blue).U8(0).Zeros(4).Text8(t.Name).Text8(t.Brand).U8(0);
    }
  }
  b.Zeros(padding_);
  // The design size lies 53 bytes after the section's name.
  b.Bytes({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00}).Text("CEmbOne").Zeros(46);
  b.I16(static_cast<std::int16_t>(width_)).I16(static_cast<std::int16_t>(height_)).Zeros(8);
  if (stitch_section_) {
    b.Text("CSewSeg");
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      const PesTestBlock& block = blocks_[i];
      // This word stands only between blocks; after the last one come end_words_ instead.
      if (i > 0) b.U16(0x8003);
      b.U16(static_cast<std::uint16_t>(block.Type)).U16(static_cast<std::uint16_t>(block.Colour));
      // The count is a separate value from the points written below, so a test can announce more
      // or fewer than follow.
      b.U16(static_cast<std::uint16_t>(block.Count.value_or(static_cast<int>(block.Points.size()))));
      for (const auto& [x, y] : block.Points) b.I16(static_cast<std::int16_t>(x)).I16(static_cast<std::int16_t>(y));
    }
    for (std::uint16_t w : end_words_) b.U16(w);
  }
  const std::size_t pec = b.Size();
  // The offset field lies at 8, after the four bytes of the signature and the four version digits.
  b.PatchU32(8, static_cast<std::uint32_t>(pec));
  // The label takes 20 bytes and the zeros fill up to 48, where the colour byte lies. One colour
  // is written as 0; a count of 0 would wrap to 255.
  b.Text("LA:Test            \r").Zeros(48 - 20).U8(static_cast<std::uint8_t>(pec_colours_ - 1)).Zeros(16);
  return b.Data();
}

// Each delta has to fit a signed byte. A dx of -128 would be written as 0x80, the byte that opens
// a control code.
std::string JanomeMove(int dx, int dy) {
  return ByteBuilder().I8(static_cast<std::int8_t>(dx)).I8(static_cast<std::int8_t>(dy)).Data();
}
std::string JanomeColourChange() { return std::string("\x80\x01", 2); }
std::string JanomeJump() { return std::string("\x80\x02", 2); }
std::string JanomeEnd() { return std::string("\x80\x10", 2); }

std::string JefTestFile(const std::vector<int>& threads, const std::string& records, std::optional<int> record_count) {
  const int n = static_cast<int>(threads.size());
  ByteBuilder b;
  // The first field is where the records start: 116 bytes of fixed header plus 4 per thread, so
  // 124 for two threads. The record count is in two-byte units.
  b.I32(116 + 4 * n).Zeros(20).I32(n).I32(record_count.value_or(static_cast<int>(records.size() / 2))).Zeros(84);
  for (int thread : threads) b.I32(thread);
  return b.Bytes(records).Data();
}

std::string SewTestFile(const std::vector<int>& threads, const std::string& records,
                        std::optional<std::vector<int>> counts) {
  const int n = static_cast<int>(threads.size());
  std::vector<int> per_colour = counts.value_or(std::vector<int>(static_cast<std::size_t>(n), 0));
  // Without given counts the first colour takes all records and the others stay at 0.
  if (!counts && n > 0) per_colour[0] = static_cast<int>(records.size() / 2);
  ByteBuilder b;
  b.I16(static_cast<std::int16_t>(n));
  for (int thread : threads) b.I16(static_cast<std::int16_t>(thread));
  // The colour list takes 2 + 2n bytes and is padded to 50, which 24 threads fill exactly; a
  // longer list pushes the counts back.
  if (b.Size() < 50) b.Zeros(50 - b.Size());
  for (int count : per_colour) b.I16(static_cast<std::int16_t>(count));
  // The counts have to end by 7544, or this difference is no valid length.
  b.Zeros(7544 - b.Size());
  return b.Bytes(records).Data();
}

std::string ExpStitch(int dx, int dy) { return JanomeMove(dx, dy); }
std::string ExpJump(int dx, int dy) { return std::string("\x80\x02", 2) + JanomeMove(dx, dy); }
// The explicit length is needed because the literal holds zero bytes, at which a plain conversion
// to a string would stop.
std::string ExpColourChange() { return std::string("\x80\x01\x00\x00", 4); }
std::string ExpNothing() { return std::string("\x80\x80\x00\x00", 4); }

// Writes the sizes of the move, Y before X, and puts the signs into the flags: (-3, 5) with flags
// 0 becomes 05 03 40.
std::string KsmRecord(int dx, int dy, std::uint8_t flags) {
  if (dy < 0) flags |= 0x20;
  if (dx < 0) flags |= 0x40;
  return ByteBuilder().U8(static_cast<std::uint8_t>(std::abs(dy))).U8(static_cast<std::uint8_t>(std::abs(dx))).U8(flags).Data();
}

std::string KsmTestFile(const std::string& records, const std::string& header) { return header + records; }

std::string PcsTestFile(const std::vector<TestRgb>& colours, const std::vector<PcsTestRecord>& records,
                        std::optional<int> stitch_count, std::uint8_t first_byte) {
  int stitches = 0;
  // Colour changes (flag 3) are written as records but not counted.
  for (const PcsTestRecord& r : records) stitches += r.Flags == 3 ? 0 : 1;
  ByteBuilder b;
  b.U8(first_byte).U8(0).U16(static_cast<std::uint16_t>(colours.size()));
  for (const TestRgb& c : colours) b.U8(c.Red).U8(c.Green).U8(c.Blue).U8(0);
  b.U16(static_cast<std::uint16_t>(stitch_count.value_or(stitches)));
  for (const PcsTestRecord& r : records) {
    // The unsigned cast keeps the two's complement bits, of which the low 24 are written, lowest
    // byte first: -2 becomes FE FF FF.
    const auto x = static_cast<std::uint32_t>(r.X);
    const auto y = static_cast<std::uint32_t>(r.Y);
    b.U8(static_cast<std::uint8_t>(r.Colour)).U8(x & 0xFF).U8((x >> 8) & 0xFF).U8((x >> 16) & 0xFF).U8(0);
    b.U8(y & 0xFF).U8((y >> 8) & 0xFF).U8((y >> 16) & 0xFF).U8(static_cast<std::uint8_t>(r.Flags));
  }
  return b.Data();
}

std::string PcmTestFile(const std::vector<int>& colour_numbers, const std::vector<PcsTestRecord>& records,
                        std::optional<int> stitch_count) {
  int stitches = 0;
  for (const PcsTestRecord& r : records) stitches += r.Flags == 3 ? 0 : 1;
  ByteBuilder b;
  b.U8(0x32).U8(0).U16BE(static_cast<std::uint16_t>(colour_numbers.size()));
  for (int n : colour_numbers) b.U16BE(static_cast<std::uint16_t>(n));
  b.U16BE(static_cast<std::uint16_t>(stitch_count.value_or(stitches)));
  for (const PcsTestRecord& r : records) {
    // The product has to fit 32 bits, so X and Y are limited to the signed 24-bit range; -1 is
    // written as FF FF FF 00.
    b.U32BE(static_cast<std::uint32_t>(r.X * 256)).U32BE(static_cast<std::uint32_t>(r.Y * 256));
    b.U8(static_cast<std::uint8_t>(r.Flags));
  }
  return b.Data();
}

// The sign bits are the reverse of KsmRecord's: 0x40 for Y and 0x20 for X. A jump of (-3, 5) with
// control 0x11 becomes 31 05 03.
std::string TenORecord(std::uint8_t control, int dx, int dy) {
  if (dy < 0) control |= 0x40;
  if (dx < 0) control |= 0x20;
  return ByteBuilder().U8(control).U8(static_cast<std::uint8_t>(std::abs(dy))).U8(static_cast<std::uint8_t>(std::abs(dx))).Data();
}

std::string Vp3Stitch(int dx, int dy) { return JanomeMove(dx, dy); }
// Two 16-bit deltas, high byte first, between the pairs 80 01 and 80 02; this carries moves too
// long for the signed bytes of Vp3Stitch.
std::string Vp3LongMove(int dx, int dy) {
  return ByteBuilder()
      .U8(0x80).U8(0x01)
      .U16BE(static_cast<std::uint16_t>(dx)).U16BE(static_cast<std::uint16_t>(dy))
      .U8(0x80).U8(0x02)
      .Data();
}

std::string Vp3TestFile(const std::vector<Vp3TestBlock>& blocks, const std::string& signature) {
  ByteBuilder b;
  b.Bytes(signature);
  b.U16BE(4).Text("head").Zeros(7).U16BE(0).Zeros(67).U16BE(2).Text("ab").Zeros(18 + 6).U16BE(3).Text("xyz");
  b.U16BE(static_cast<std::uint16_t>(blocks.size()));
  for (const Vp3TestBlock& block : blocks) {
    b.Zeros(15).U8(static_cast<std::uint8_t>(block.Parts)).Zeros(1);
    b.U8(block.Colour.Red).U8(block.Colour.Green).U8(block.Colour.Blue);
    // The gap grows by 6 bytes per part: 5 for one part, 11 for two. A part count of 0 is written
    // as 0 but laid out like 1.
    b.Zeros(static_cast<std::size_t>(6 * std::max(block.Parts, 1) - 1));
    for (const std::string* text : {&block.Code, &block.Name, &block.Brand})
      b.U16BE(static_cast<std::uint16_t>(text->size())).Text(*text);
    b.Zeros(8).U16BE(1).U8(0);
    // By default the length spans the three zeros and the records that follow it, not the closing
    // zero: 10 bytes of records give 13.
    b.U32BE(static_cast<std::uint32_t>(block.Length.value_or(static_cast<std::int32_t>(block.Stitches.size()) + 3)));
    b.Zeros(3).Bytes(block.Stitches).U8(0);
  }
  return b.Data();
}

std::string ThrTestFile(std::uint8_t version, const std::vector<ThrTestRecord>& records,
                        const std::vector<TestRgb>& colour_table, const std::string& author, std::optional<int> count) {
  ByteBuilder b;
  b.Text("rht").U8(version).Zeros(4).U16(static_cast<std::uint16_t>(count.value_or(static_cast<int>(records.size()))));
  if (version == 0) {
    b.Zeros(26 - b.Size());
  } else {
    b.Zeros(88 - b.Size()).FixedText(author, 50);
    b.Zeros(170 - b.Size());
  }
  for (const ThrTestRecord& r : records) b.F32(r.X).F32(r.Y).U32(r.Flags);
  // Without a table the file ends at the last record, and the 16 bytes before the table are left
  // out as well.
  if (!colour_table.empty()) {
    b.Zeros(16);
    for (const TestRgb& c : colour_table) b.U8(c.Red).U8(c.Green).U8(c.Blue).U8(0);
  }
  return b.Data();
}

void ExpectFixtureFile(const StitchFixtureFile& fixture) {
  const std::filesystem::path path = SourceFolder() / "tests" / "formats" / "embroidery" / "fixtures" / fixture.path;
  // Only the presence of the variable counts, not its value. The comparison below runs after
  // writing too, so a failed write shows up as a mismatch.
  if (std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    ByteBuilder().Bytes(fixture.bytes).WriteTo(path.string());
  }
  EXPECT_EQ(ReadWholeFile(path), fixture.bytes) << fixture.path;
}
