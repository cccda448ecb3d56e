#include "formats/embroidery/pcs_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "base/byte_writer.h"
#include "base/progress_clock.h"
#include "formats/embroidery/stitch_kinds.h"
#include "formats/export_file_writer.h"
#include "formats/embroidery/written_positions.h"
#include "model/conversion_state.h"
#include "services/status_line.h"
#include "services/text_keys.h"

namespace {

constexpr std::uint8_t kPcsWrittenSignature = 0x32;  // "2"
constexpr std::uint8_t kVersion = 3;
constexpr int kColourSlots = 16;
constexpr std::uint8_t kSelectThread = 3;
constexpr std::uint8_t kPcsWrittenJump = 4;
constexpr std::size_t kTailBytes = 14;
constexpr std::size_t kPcsWrittenRecordBytes = 9;
// 0.05 mm to 1/6 mm.
constexpr double kUnitsToSixths = 0.3;

// Halves rounded up.
std::int32_t Sixths(std::int32_t units) { return static_cast<std::int32_t>(std::floor(units * kUnitsToSixths + 0.5)); }

// A coordinate as a zero fraction byte and 24 bits of two's complement.
void Coordinate(ByteWriter& out, std::int32_t value) { out.U32(static_cast<std::uint32_t>(value) << 8); }

Color SlotColour(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks, int k) {
  if (k > blocks.Count()) return 0;
  const std::int16_t index = blocks[k];
  if (index < 1 || index > PatternModel::kMaxColors) throw std::out_of_range("thread block outside the palette");
  return pattern.Palette[static_cast<std::size_t>(index)].Rgb[0] & 0xFFFFFF;
}

// The height the points are placed on, in 0.1 mm: a loaded design's own
// (a quilting path's, once it is stitches). A converted chart keeps its
// height in cells, so its points would all lie below the origin; half its
// largest position encloses them instead.
std::int32_t PlacingHeight(const PatternModel& pattern, const OneBasedList<PointStitch>& stitches) {
  if (pattern.IsEmbroideryPattern || pattern.IsQuiltPattern) return pattern.PatternHeight;
  std::int32_t max_y = 0;
  for (const PointStitch& s : stitches) max_y = std::max<std::int32_t>(max_y, s.Y);
  return (max_y + 1) / 2;
}

struct PcsPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PcsPoint&, const PcsPoint&) = default;
};

// A stitch's position as written, in 1/6 mm, Y up. A record on (0, 0) only
// selects a thread, so a stitch there goes one unit up.
PcsPoint WrittenPoint(const PointStitch& s, std::int32_t height) {
  PcsPoint p{Sixths(s.X), Sixths(height - s.Y)};
  if (p.x == 0 && p.y == 0) p.y = 1;
  return p;
}

}  // namespace

bool PcsFileSewsAnything(const PatternModel& pattern, const OneBasedList<PointStitch>& stitches) {
  const std::int32_t height = PlacingHeight(pattern, stitches);
  int thread = 0;
  // As our reader reads the records: the first point it keeps of a thread,
  // or after a jump, is a jump itself; a point on the spot of the one kept
  // before adds nothing and leaves that flag as it was.
  bool moving = true;
  PcsPoint last;  // the reader's start, where no record is written
  for (const PointStitch& s : stitches) {
    if (s.ColorIndex != thread) {
      thread = s.ColorIndex;
      moving = true;
    }
    if (MovesOnly(s)) moving = true;
    const PcsPoint p = WrittenPoint(s, height);
    if (p == last) continue;
    if (!moving) return true;
    moving = false;
    last = p;
  }
  return false;
}

std::string EncodePcs(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks) {
  const OneBasedList<PointStitch>& stitches = pattern.EmbroideryStitches;
  const int count = stitches.Count();
  // Counted first: a count that does not fit fails before any record.
  if (count > kPcsMostStitches)
    throw PatternNotHeldFailure<std::length_error>("more than 65535 stitches", text_key::kReasonTooManyStitchesFor,
                                                   std::to_string(kPcsMostStitches));
  // Our reader refuses a file without a record.
  if (count < 1) throw std::invalid_argument("design without stitches");

  std::string bytes;
  bytes.reserve(4 + 4 * kColourSlots + 2 + static_cast<std::size_t>(count) * 2 * kPcsWrittenRecordBytes + kTailBytes);
  ByteWriter out(bytes);
  out.U8(kPcsWrittenSignature).U8(kVersion).U16(kColourSlots);
  for (int k = 1; k <= kColourSlots; ++k) out.U32(static_cast<std::uint32_t>(SlotColour(pattern, blocks, k)));
  out.U16(static_cast<std::uint16_t>(count));

  const std::int32_t height = PlacingHeight(pattern, stitches);
  int thread = 0;  // none yet: the first record selects one
  ProgressClock clock;
  for (int i = 1; i <= count; ++i) {
    if ((i & 1023) == 0 && clock.Due()) {
      Conversion().StitchProgressCount = i;
      ShowStatus(status::kWritingStitches, StatusPercent(i, count));
    }
    const PointStitch& s = stitches[i];
    CheckWrittenPosition(s);
    if (s.ColorIndex == 0) throw std::out_of_range("stitch of thread block 0");
    if (s.ColorIndex != thread) {
      thread = s.ColorIndex;
      out.I32(thread - 1).I32(0).U8(kSelectThread);
    }
    const PcsPoint p = WrittenPoint(s, height);
    Coordinate(out, p.x);
    Coordinate(out, p.y);
    out.U8(MovesOnly(s) ? kPcsWrittenJump : 0);
  }
  out.Bytes(std::string(kTailBytes, '\0'));
  return bytes;
}

std::int16_t WritePCSFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy) {
  return WriteWithCompanions(
      path, [&] { return EncodePcs(pattern, blocks); }, [] { return std::vector<CompanionFile>{}; });
}
