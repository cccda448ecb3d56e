#include "machine/dst_records.h"

#include <stdexcept>
#include <string>

#include "model/numbers.h"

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

void AddMoves(std::uint8_t byte, int scale, DstRecord& record) {
  for (const BitMove& move : kBitMoves) {
    if ((byte & move.bit) == 0) continue;
    record.dx += move.dx * scale;
    record.dy += move.dy * scale;
  }
}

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

}  // namespace

DstRecord DecodeDstRecord(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  DstRecord record;
  AddMoves(b1, 1, record);
  AddMoves(b2, 3, record);
  // The outer bits of b3 say what the record is.
  AddMoves(b3 & 0x3C, 9, record);
  switch (b3 & 0xC0) {
    case 0x80: record.kind = DstRecordKind::kJump; break;
    case 0xC0: record.kind = DstRecordKind::kColorChange; break;
    default: record.kind = (b3 & 0x03) != 0 ? DstRecordKind::kStitch : DstRecordKind::kMove; break;
  }
  return record;
}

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

void DecodeDstStitches(std::string_view records, PatternModel& pattern, StitchReadState& state,
                       const std::function<void()>& progress) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  const std::size_t complete = records.size() - records.size() % kDstRecordBytes;
  pattern.EmbroideryStitches.Reserve(static_cast<int>(complete / kDstRecordBytes));
  for (std::size_t at = 0; at < complete; at += kDstRecordBytes) {
    const DstRecord record = DecodeDstRecord(bytes[at], bytes[at + 1], bytes[at + 2]);
    MoveStitchPosition(state, record.dx, record.dy);
    switch (record.kind) {
      case DstRecordKind::kJump:
      case DstRecordKind::kStitch:
        AppendDecodedPoint(pattern, state, pattern.ColorCount, record.kind == DstRecordKind::kJump);
        break;
      case DstRecordKind::kColorChange:
        // The end record is a colour change too, so one colour past the
        // last may begin; more than that can never be stored.
        if (pattern.ColorCount > PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
        ++pattern.ColorCount;
        break;
      case DstRecordKind::kMove:
        break;
    }
    progress();
  }
}
