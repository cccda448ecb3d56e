#include "formats/velmorin/velmorin_back_stitches.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "base/numbers.h"
#include "model/record_limits.h"

namespace {

constexpr int kRecordsPerReport = 256;
constexpr int kLongestDelta = 63;
// The start x of a full record is the first word itself, below its form bits.
constexpr int kLargestFullX = 0x3FFF;

// A grid-line number as half cells from the chart's top-left corner.
std::int16_t HalfCells(int line, int offset) {
  const std::int64_t half = (std::int64_t{line} - 1 - offset) * 2;
  if (half < std::numeric_limits<std::int16_t>::min() || half > std::numeric_limits<std::int16_t>::max())
    throw std::out_of_range("back-stitch coordinate beyond 16 bits");
  return static_cast<std::int16_t>(half);
}

class RecordWriter {
 public:
  RecordWriter(ByteWriter& out, VelmorinEncodedRecords& result) : out_(out), result_(result) {}

  bool Full() const { return ended_ || result_.Records >= kVelmorinMostRecords; }

  // One record from grid line (x, y); a start no form can hold is skipped.
  void Put(std::int64_t x, std::int64_t y, int dx, int dy, std::uint8_t colour) {
    if (Full() || x < 0 || x > kLargestFullX || y < std::numeric_limits<std::int16_t>::min() ||
        y > std::numeric_limits<std::int16_t>::max())
      return;
    const std::uint16_t p = VelmorinDeltaWord(dx, dy);
    const bool same_start = x == prev_x_ && y == prev_y_;
    const bool same_colour = colour == prev_colour_;
    // The header holds the records' byte count in 16 bits: the list ends
    // before the record that would pass it, as it does at the record cap.
    const int bytes = same_start ? (same_colour ? 2 : 4) : (same_colour ? 6 : 8);
    if (result_.Bytes + bytes > kVelmorinMostRecordBytes) {
      ended_ = true;
      return;
    }
    if (same_start && same_colour) {
      Word(VelmorinCompactDelta(p, kVelmorinContinuedRecord));
    } else if (same_start) {
      Word(VelmorinCompactDelta(p, kVelmorinSameStartRecord));
      Word(colour);
    } else if (same_colour) {
      Word(VelmorinCompactDelta(p, kVelmorinSameColorRecord));
      Word(static_cast<std::uint16_t>(x));
      Word(static_cast<std::uint16_t>(y));
    } else {
      Word(static_cast<std::uint16_t>(x));
      Word(static_cast<std::uint16_t>(y));
      Word(p);
      Word(colour);
    }
    prev_x_ = x + dx;
    prev_y_ = y + dy;
    prev_colour_ = colour;
    ++result_.Records;
  }

 private:
  void Word(std::uint16_t w) {
    out_.U16(w);
    result_.Bytes += 2;
  }

  ByteWriter& out_;
  VelmorinEncodedRecords& result_;
  std::int64_t prev_x_ = 0;
  std::int64_t prev_y_ = 0;
  std::uint8_t prev_colour_ = 0;
  bool ended_ = false;
};

void PutPoints(RecordWriter& writer, const OneBasedList<PointStitch>& points, const VelmorinColorNumbers& numbers) {
  for (const PointStitch& point : points) {
    if (writer.Full()) return;
    writer.Put(VelmorinNearestLine(point.X), VelmorinNearestLine(point.Y), 0, 0, numbers[point.ColorIndex]);
  }
}

}  // namespace

void DecodeVelmorinBackStitches(ByteReader& in, std::int32_t count, float version, bool motif,
                                OneBasedList<BackStitch>& back_stitches, OneBasedList<PointStitch>& knots,
                                VelmorinUsage& usage, const VelmorinProgress& progress) {
  // Motifs before 1.11 count grid lines from 0.
  const int offset = motif && version < 1.11f ? -1 : 0;
  const int bias = version < 1.1f ? kVelmorinOldDeltaBias : kVelmorinDeltaBias;
  // Each record becomes a back stitch or a knot. A record takes two bytes at
  // least.
  CheckRecordCount(count, std::max(back_stitches.Count(), knots.Count()));
  back_stitches.Reserve(back_stitches.Count() + static_cast<int>(std::min<std::int64_t>(count, in.Remaining() / 2)));
  int x = 0;
  int y = 0;
  int colour = 0;
  int since_report = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint16_t d = in.U16();
    std::uint16_t p = VelmorinExpandDelta(d);
    switch (d & 0xC000) {
      case kVelmorinFullRecord:
        x = d;
        y = in.I16();
        p = in.U16();
        colour = in.I16();
        break;
      case kVelmorinSameColorRecord:
        x = in.I16();
        y = in.I16();
        break;
      case kVelmorinSameStartRecord:
        colour = in.I16();
        break;
      default:
        break;
    }
    if (colour < 0 || colour > 255) throw std::out_of_range("back-stitch colour beyond a byte");
    const int x2 = x + VelmorinDeltaX(p, bias);
    const int y2 = y + VelmorinDeltaY(p, bias);
    const auto index = static_cast<std::uint8_t>(colour);
    if (x2 == x && y2 == y) {
      knots.Add({HalfCells(x, offset), HalfCells(y, offset), index, 0});
      usage[index] |= 4;
    } else {
      back_stitches.Add(
          {HalfCells(x, offset), HalfCells(x2, offset), HalfCells(y, offset), HalfCells(y2, offset), index, 0});
      usage[index] |= 2;
    }
    x = x2;
    y = y2;
    if (++since_report == kRecordsPerReport) {
      if (progress) progress(since_report);
      since_report = 0;
    }
  }
  if (since_report != 0 && progress) progress(since_report);
}

VelmorinEncodedRecords EncodeVelmorinBackStitches(const PatternModel& pattern, const VelmorinColorNumbers& numbers,
                                                  ByteWriter& out) {
  VelmorinEncodedRecords result;
  RecordWriter writer(out, result);
  for (const BackStitch& b : pattern.BackStitches) {
    if (writer.Full()) break;
    // Only stitches between cell corners, 63 cells at most each way.
    if ((b.X1 | b.X2 | b.Y1 | b.Y2) & 1) continue;
    const int dx = (b.X2 - b.X1) / 2;
    const int dy = (b.Y2 - b.Y1) / 2;
    if (std::abs(dx) > kLongestDelta || std::abs(dy) > kLongestDelta) continue;
    writer.Put(b.X1 / 2 + 1, b.Y1 / 2 + 1, dx, dy, numbers[b.ColorIndex]);
  }
  PutPoints(writer, pattern.FrenchKnots, numbers);
  PutPoints(writer, pattern.Beads, numbers);
  return result;
}
