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
  pattern.EmbroideryStitches.Reserve(
      static_cast<int>(std::min<std::int64_t>(kMaxPatternRecords, complete / kDstRecordBytes)));
  // The pen and the colour live in local copies while the records are
  // decoded, so that the stores into the stitch list cannot make the
  // compiler reload them.
  StitchReadState pen = state;
  int color = pattern.ColorCount;
  int since_report = 0;
  auto store = [&] {
    state = pen;
    pattern.ColorCount = static_cast<std::int16_t>(color);
  };
  try {
    for (std::size_t at = 0; at < complete; at += kDstRecordBytes) {
      const DstRecord record = Decode(bytes[at], bytes[at + 1], bytes[at + 2]);
      MoveStitchPosition(pen, record.dx, record.dy);
      switch (record.kind) {
        case DstRecordKind::kJump:
        case DstRecordKind::kStitch:
          AppendDecodedPoint(pattern, pen, color, record.kind == DstRecordKind::kJump);
          break;
        case DstRecordKind::kColorChange:
          // The end record is a colour change too, so one colour past the
          // last may begin; more than that can never be stored.
          if (color > PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
          ++color;
          break;
        case DstRecordKind::kMove:
          break;
      }
      if (++since_report == kRecordsPerReport) {
        file.UpdateReadProgress(since_report);
        since_report = 0;
      }
    }
  } catch (...) {
    store();
    throw;
  }
  store();
}
