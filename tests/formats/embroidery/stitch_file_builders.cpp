#include "stitch_file_builders.h"

#include <cstdlib>

#include "kit/byte_builder.h"

std::vector<TestPoint> TestPoints(const PatternModel& pattern) {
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
      if (i > 0) b.U16(0x8003);
      b.U16(static_cast<std::uint16_t>(block.Type)).U16(static_cast<std::uint16_t>(block.Colour));
      b.U16(static_cast<std::uint16_t>(block.Count.value_or(static_cast<int>(block.Points.size()))));
      for (const auto& [x, y] : block.Points) b.I16(static_cast<std::int16_t>(x)).I16(static_cast<std::int16_t>(y));
    }
    for (std::uint16_t w : end_words_) b.U16(w);
  }
  const std::size_t pec = b.Size();
  b.PatchU32(8, static_cast<std::uint32_t>(pec));
  b.Text("LA:Test            \r").Zeros(48 - 20).U8(static_cast<std::uint8_t>(pec_colours_ - 1)).Zeros(16);
  return b.Data();
}

std::string JanomeMove(int dx, int dy) {
  return ByteBuilder().I8(static_cast<std::int8_t>(dx)).I8(static_cast<std::int8_t>(dy)).Data();
}
std::string JanomeColourChange() { return std::string("\x80\x01", 2); }
std::string JanomeJump() { return std::string("\x80\x02", 2); }
std::string JanomeEnd() { return std::string("\x80\x10", 2); }

std::string JefTestFile(const std::vector<int>& threads, const std::string& records, std::optional<int> record_count) {
  const int n = static_cast<int>(threads.size());
  ByteBuilder b;
  b.I32(116 + 4 * n).Zeros(20).I32(n).I32(record_count.value_or(static_cast<int>(records.size() / 2))).Zeros(84);
  for (int thread : threads) b.I32(thread);
  return b.Bytes(records).Data();
}

std::string SewTestFile(const std::vector<int>& threads, const std::string& records,
                        std::optional<std::vector<int>> counts) {
  const int n = static_cast<int>(threads.size());
  std::vector<int> per_colour = counts.value_or(std::vector<int>(static_cast<std::size_t>(n), 0));
  if (!counts && n > 0) per_colour[0] = static_cast<int>(records.size() / 2);
  ByteBuilder b;
  b.I16(static_cast<std::int16_t>(n));
  for (int thread : threads) b.I16(static_cast<std::int16_t>(thread));
  if (b.Size() < 50) b.Zeros(50 - b.Size());
  for (int count : per_colour) b.I16(static_cast<std::int16_t>(count));
  b.Zeros(7544 - b.Size());
  return b.Bytes(records).Data();
}

std::string ExpStitch(int dx, int dy) { return JanomeMove(dx, dy); }
std::string ExpJump(int dx, int dy) { return std::string("\x80\x02", 2) + JanomeMove(dx, dy); }
std::string ExpColourChange() { return std::string("\x80\x01\x00\x00", 4); }
std::string ExpNothing() { return std::string("\x80\x80\x00\x00", 4); }

std::string KsmRecord(int dx, int dy, std::uint8_t flags) {
  if (dy < 0) flags |= 0x20;
  if (dx < 0) flags |= 0x40;
  return ByteBuilder().U8(static_cast<std::uint8_t>(std::abs(dy))).U8(static_cast<std::uint8_t>(std::abs(dx))).U8(flags).Data();
}

std::string KsmTestFile(const std::string& records, const std::string& header) { return header + records; }
