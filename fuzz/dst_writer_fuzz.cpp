// Builds a stitch list from arbitrary bytes, writes it as DST and checks the
// records: every position is reached in order, a thread change only where
// the sewn thread changes, the changes and the
// header's count agree, the end record closes the file, and our reader
// takes it.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/dst_records.h"
#include "formats/embroidery/dst_writer.h"
#include "formats/pattern_file.h"
#include "model/main_state.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::int16_t Field16(const std::uint8_t* at) { return static_cast<std::int16_t>(at[0] | (at[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kRecordBytes = 6;
  if (size < 1) return 0;
  // The first byte chooses whether positions may leave the written range.
  const bool wild = (data[0] & 1) != 0;
  PatternModel design;
  design.IsEmbroideryPattern = true;
  bool in_range = true;
  for (std::size_t at = 1; at + kRecordBytes <= size; at += kRecordBytes) {
    PointStitch s;
    s.X = Field16(data + at);
    s.Y = Field16(data + at + 2);
    if (!wild) {
      s.X = static_cast<std::int16_t>(s.X & 0x7FFF);
      s.Y = static_cast<std::int16_t>(s.Y & 0x7FFF);
    }
    s.ColorIndex = static_cast<std::uint8_t>(data[at + 4] % 8);
    s.Style = static_cast<std::uint8_t>(data[at + 5] % 7);
    in_range = in_range && s.X >= 0 && s.Y >= 0;
    design.EmbroideryStitches.Add(s);
  }

  std::string file;
  try {
    file = EncodeDst(design);
  } catch (const std::invalid_argument&) {
    Check(design.EmbroideryStitchCount() == 0);
    return 0;
  } catch (const std::out_of_range&) {
    Check(!in_range);
    return 0;
  }
  Check(in_range && design.EmbroideryStitchCount() > 0);
  Check(file.size() >= 512 + 4 && (file.size() - 512 - 4) % 3 == 0);
  Check(file.compare(file.size() - 4, 4, std::string_view("\x00\x00\xF3\x1A", 4)) == 0);
  const std::int64_t records = static_cast<std::int64_t>(file.size() - 512 - 4) / 3;
  Check(std::atoll(file.c_str() + 23) == records);

  // Walk the records: each position (in tenths, from the first) is reached
  // by a record of its own, in order; trim markers on the spot come back.
  const auto& stitches = design.EmbroideryStitches;
  auto tenths_x = [&](int i) { return (stitches[i].X >> 1) - (stitches[1].X >> 1); };
  auto tenths_y = [&](int i) { return (stitches[1].Y >> 1) - (stitches[i].Y >> 1); };
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data()) + 512;
  std::int64_t next = 0;
  std::int64_t changes = 0;
  int block = stitches[1].ColorIndex;  // the machine starts on the first stitch's thread
  int x = 0;  // the pen of the records read
  int y = 0;
  int ox = 0;  // where the trim jumps have left it from the design's pen
  int oy = 0;
  for (int i = 1; i <= stitches.Count(); ++i) {
    const PointStitch& s = stitches[i];
    if (s.ColorIndex != block) {
      // One change wherever the sewn thread changes.
      Check(next < records && DecodeDstRecord(bytes[3 * next], bytes[3 * next + 1], bytes[3 * next + 2]).kind ==
                                  DstRecordKind::kColorChange);
      ++next;
      ++changes;
      block = s.ColorIndex;
    }
    const bool jump = s.Style >= 1 && s.Style <= 3;
    const bool at_spot = i == 1 || (tenths_x(i) == tenths_x(i - 1) && tenths_y(i) == tenths_y(i - 1));
    if (at_spot && (s.Style == 2 || s.Style == 3)) {
      Check(next < records);
      const DstRecord r = DecodeDstRecord(bytes[3 * next], bytes[3 * next + 1], bytes[3 * next + 2]);
      const int sign = s.Style == 2 ? 1 : -1;
      Check(r.kind == DstRecordKind::kJump && r.dx == 13 * sign && r.dy == -sign);
      x += r.dx;
      y += r.dy;
      ox += r.dx;
      oy += r.dy;
      ++next;
      continue;
    }
    do {
      Check(next < records);
      const DstRecord r = DecodeDstRecord(bytes[3 * next], bytes[3 * next + 1], bytes[3 * next + 2]);
      Check(r.kind == (jump ? DstRecordKind::kJump : DstRecordKind::kStitch));
      x += r.dx;
      y += r.dy;
      ++next;
    } while (x != tenths_x(i) + ox || y != tenths_y(i) + oy);
  }
  Check(next == records);
  Check(std::atoll(file.c_str() + 34) == changes % 1000);

  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
  PatternModel read;
  ReadPatternBytes(read, file, ReadDstContent);
  Check(read.EmbroideryStitchCount() <= records);
  return 0;
}
