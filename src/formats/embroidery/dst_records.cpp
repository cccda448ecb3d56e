#include "formats/embroidery/dst_records.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "base/numbers.h"
#include "model/record_limits.h"

namespace {

// The move of each bit of b1; b2 moves three times as far, and the middle
// four bits of b3 nine times as far.
struct BitMove {
  std::uint8_t bit;
  int dx;
  int dy;
};
constexpr BitMove kBitMoves[] = {
    {0x80, 0, 1}, {0x40, 0, -1}, {0x20, 0, 9}, {0x10, 0, -9},
    {0x08, -9, 0}, {0x04, 9, 0}, {0x02, -1, 0}, {0x01, 1, 0},
};

struct ByteMove {
  std::int8_t dx = 0;
  std::int8_t dy = 0;
};
using ByteMoves = std::array<ByteMove, 256>;

// The move of every value of a byte, summed once from the bit table.
constexpr ByteMoves MovesOfByte(int scale, std::uint8_t mask) {
  ByteMoves moves{};
  for (int value = 0; value < 256; ++value) {
    int dx = 0;
    int dy = 0;
    for (const BitMove& move : kBitMoves) {
      if ((value & mask & move.bit) == 0) continue;
      dx += move.dx * scale;
      dy += move.dy * scale;
    }
    moves[static_cast<std::size_t>(value)] = {static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)};
  }
  return moves;
}

constexpr ByteMoves kFirstByteMoves = MovesOfByte(1, 0xFF);
constexpr ByteMoves kSecondByteMoves = MovesOfByte(3, 0xFF);
// The outer bits of b3 say what the record is.
constexpr ByteMoves kThirdByteMoves = MovesOfByte(9, 0x3C);

// The value after the label up to the next label, less the separator just
// before that label.
double LabelValue(std::string_view text, std::string_view label, std::string_view next_label) {
  const std::size_t start = text.find(label);
  if (start == std::string_view::npos) return 0;
  std::string_view value = text.substr(start + label.size());
  const std::size_t next = value.find(next_label);
  if (next != std::string_view::npos) value = value.substr(0, next == 0 ? 0 : next - 1);
  return NumberAtStart(value);
}

[[gnu::always_inline]] inline DstRecord Decode(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  const ByteMove& m1 = kFirstByteMoves[b1];
  const ByteMove& m2 = kSecondByteMoves[b2];
  const ByteMove& m3 = kThirdByteMoves[b3];
  DstRecord record;
  record.dx = m1.dx + m2.dx + m3.dx;
  record.dy = m1.dy + m2.dy + m3.dy;
  switch (b3 & 0xC0) {
    case 0x80: record.kind = DstRecordKind::kJump; break;
    case 0xC0: record.kind = DstRecordKind::kColorChange; break;
    default: record.kind = (b3 & 0x03) != 0 ? DstRecordKind::kStitch : DstRecordKind::kMove; break;
  }
  return record;
}

}  // namespace

DstRecord DecodeDstRecord(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) { return Decode(b1, b2, b3); }

DstHeader ParseDstHeader(std::string_view text) {
  DstHeader header;
  header.Recognised = text.substr(0, 3) == "LA:";
  header.StitchCount = LabelValue(text, "ST:", "CO:");
  header.PlusX = LabelValue(text, "+X:", "-X:");
  header.MinusX = LabelValue(text, "-X:", "+Y:");
  header.PlusY = LabelValue(text, "+Y:", "-Y:");
  header.MinusY = LabelValue(text, "-Y:", "AX:");
  return header;
}

void DecodeDstStitches(std::string_view records, PatternModel& pattern, StitchReadState& state, PatternFile& file) {
  constexpr int kRecordsPerReport = 1024;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  const std::size_t complete = records.size() - records.size() % kDstRecordBytes;
  // Each record makes at most one point: the list takes room for every
  // record (or as many as a design may hold) at once, and the points of a
  // block of records are gathered in a small buffer and appended together.
  // An append per point would check the room and store the size each time,
  // and the byte fields it stores may alias the list's own pointers; a list
  // sized beforehand would write every point twice. The record rule
  // (AppendDecodedPoint) runs with the pen, the colour, the last point, the
  // jumps and the colours sewn in locals, and a failure ends the loop to be
  // thrown once they are stored: nothing in the loop throws, so they stay
  // in registers.
  OneBasedList<PointStitch>& stitches = pattern.EmbroideryStitches;
  const int held = stitches.Count();
  const auto room = static_cast<int>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(complete / kDstRecordBytes), 0, std::max(kMaxPatternRecords - held, 0)));
  stitches.Reserve(held + room);
  std::array<PointStitch, kRecordsPerReport> block_points;
  int in_block = 0;
  int written = 0;
  PointStitch last = stitches[held];
  StitchPosition pen = state.PenPosition;
  StitchExtents extents = state.DesignExtents;
  int color = pattern.ColorCount;
  std::int32_t jumps = 0;
  std::array<bool, PatternModel::kMaxColors + 1> sewn{};
  enum class Failure { kNone, kPen, kPoint, kRoom, kColours };
  Failure failure = Failure::kNone;
  int point_failure = kStoredPoint;
  const auto append_block = [&] {
    stitches.Append(block_points.data(), block_points.data() + in_block);
    in_block = 0;
  };
  const auto store = [&] {
    append_block();
    state.PenPosition = pen;
    state.DesignExtents = extents;
    pattern.ColorCount = static_cast<std::int16_t>(color);
    pattern.EmbroideryJumpCount += jumps;
    for (std::size_t c = 0; c < sewn.size(); ++c) {
      if (sewn[c]) pattern.Palette[c].UsageFlags = kUsedByMachineStitches;
    }
  };
  for (std::size_t block = 0; block < complete && failure == Failure::kNone;) {
    const std::size_t block_end = std::min(complete, block + kRecordsPerReport * kDstRecordBytes);
    for (std::size_t at = block; at < block_end; at += kDstRecordBytes) {
      const DstRecord record = Decode(bytes[at], bytes[at + 1], bytes[at + 2]);
      if (!MovePen(pen, extents, record.dx, record.dy)) {
        failure = Failure::kPen;
        break;
      }
      if (record.kind == DstRecordKind::kJump || record.kind == DstRecordKind::kStitch) {
        if (last.X == pen.x && last.Y == pen.y) continue;
        point_failure = DecodedPointFailure(pen, color);
        if (point_failure != kStoredPoint) {
          failure = Failure::kPoint;
          break;
        }
        // Room runs out only at the most points a design may hold.
        if (written == room) [[unlikely]] {
          failure = Failure::kRoom;
          break;
        }
        const bool jump = record.kind == DstRecordKind::kJump;
        last = PointStitch{pen.x, pen.y, static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(jump)};
        block_points[static_cast<std::size_t>(in_block++)] = last;
        ++written;
        if (jump) {
          ++jumps;
        } else {
          sewn[static_cast<std::size_t>(color)] = true;
        }
      } else if (record.kind == DstRecordKind::kColorChange) {
        // The end record is a colour change too, so one colour past the
        // last may begin; more than that can never be stored.
        if (color > PatternModel::kMaxColors) {
          failure = Failure::kColours;
          break;
        }
        ++color;
      }
    }
    const auto records_done = static_cast<int>((block_end - block) / kDstRecordBytes);
    block = block_end;
    try {
      append_block();
      file.UpdateReadProgress(records_done);
    } catch (...) {
      store();
      throw;
    }
  }
  store();
  switch (failure) {
    case Failure::kNone: return;
    case Failure::kPen: ThrowStitchError(0);
    case Failure::kPoint: ThrowStitchError(point_failure);
    case Failure::kRoom: CheckRecordCount(1, kMaxPatternRecords); return;
    case Failure::kColours: throw std::out_of_range("more than 255 colours");
  }
}
