/*
 * Decodes the records into the pattern's stitch list, one point for each record that moves the
 * pen. ReadKSMFile passes ReadKsmContent to ReadPatternFile; ReadKsmContent checks the header,
 * then lets DecodeKsmRecords walk the rest. Each record moves the pen, may open a new colour and
 * may switch jumping before AppendKsmPoint stores the result. The pen is kept in the shared
 * StitchRead() state, so Start has to run before the first record is decoded.
 */
#include "formats/embroidery/ksm_reader.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "base/text_fields.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/main_state.h"
#include "model/record_limits.h"

namespace {

constexpr std::int16_t kKsmVariant = 4;
constexpr std::int64_t kHeaderBytes = 512;
constexpr std::size_t kRecordBytes = 3;
constexpr std::uint8_t kNegativeY = 0x20;
constexpr std::uint8_t kNegativeX = 0x40;
// All four bits must be set for a colour change: 9B & 1B gives 1B, but 9C gives 18 and 99 gives
// 19. The sign bits lie outside the mask, so they do not affect the test.
constexpr std::uint8_t kColourChangeBits = 0x1B;

// Unlike the common record rule, the first record is added even at the
// origin; every record marks its colour as used, jumps included.
void AppendKsmPoint(PatternModel& pattern, const StitchReadState& state, int color, bool jump) {
  const StitchPosition& pen = state.PenPosition;
  const int count = pattern.EmbroideryStitchCount();
  const PointStitch& last = pattern.EmbroideryStitches[count];
  // A record that leaves the pen in place adds no point, but its colour and jump changes have
  // already taken effect in DecodeKsmRecords and apply to the next point.
  if (count > 0 && last.X == pen.x && last.Y == pen.y) return;
  constexpr std::int32_t kLow = std::numeric_limits<std::int16_t>::min();
  constexpr std::int32_t kHigh = std::numeric_limits<std::int16_t>::max();
  // The pen is held wider than the stored coordinates, so the range is tested before the casts to
  // 16 bits below could wrap it.
  if (pen.x < kLow || pen.x > kHigh || pen.y < kLow || pen.y > kHigh) ThrowStitchError(1);
  // The colour is also the index into the palette below and is stored in one byte.
  if (color < 0 || color > PatternModel::kMaxColors) ThrowStitchError(2);
  CheckStitchRoom(pattern);
  pattern.EmbroideryStitches.Add({static_cast<std::int16_t>(pen.x), static_cast<std::int16_t>(pen.y),
                                  static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(jump ? 1 : 0)});
  if (jump) ++pattern.EmbroideryJumpCount;
  pattern.Palette[static_cast<std::size_t>(color)].UsageFlags = kUsedByMachineStitches;
}

// Jumping goes on and off with the low bits of the flags.
bool Jumping(std::uint8_t flags, bool jumping) {
  // For example, 87, 97, 9B and 9C end in 7, 7, 11 and 12 and start jumping, 99 and 88 end it, and
  // a plain move 80 ends in 0 and keeps the state of the record before.
  switch (flags & 0x0F) {
    case 3: case 7: case 11: case 12: return true;
    case 8: case 9: return false;
    default: return jumping;
  }
}

// The records to the end of the file; an incomplete last record is ignored.
void DecodeKsmRecords(std::string_view records, PatternModel& pattern, StitchReadState& state, PatternFile& file) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  const std::size_t complete = records.size() - records.size() % kRecordBytes;
  pattern.EmbroideryStitches.Reserve(
      static_cast<int>(std::min<std::int64_t>(kMaxPatternRecords, complete / kRecordBytes)));
  bool jumping = false;
  for (std::size_t at = 0; at < complete; at += kRecordBytes) {
    const std::uint8_t b1 = bytes[at];
    const std::uint8_t b2 = bytes[at + 1];
    const std::uint8_t flags = bytes[at + 2];
    // The first byte is the y distance and the second the x distance. The bytes 05 0A C0 have only
    // the x sign bit set, so they move by dx = -10, dy = 5.
    const int dy = (flags & kNegativeY) != 0 ? -b1 : b1;
    const int dx = (flags & kNegativeX) != 0 ? -b2 : b2;
    MoveStitchPosition(state, dx, dy);
    if ((flags & kColourChangeBits) == kColourChangeBits) {
      // A closing colour change may begin one colour past the last.
      if (pattern.ColorCount > PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
      // This precedes the append, so a point made by the change record itself already belongs to
      // the new colour. If the count goes one past the limit, a following record that moves the
      // pen fails the colour check in AppendKsmPoint.
      ++pattern.ColorCount;
    }
    jumping = Jumping(flags, jumping);
    AppendKsmPoint(pattern, state, pattern.ColorCount, jumping);
    file.UpdateReadProgress();
  }
}

}  // namespace

bool ReadKsmContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kKsmVariant;
  pattern.IsEmbroideryPattern = true;
  ByteReader& in = file.Reader();
  // The header holds no text at all.
  const bool recognised = TrimNuls(in.Bytes(kHeaderBytes), true).empty();
  pattern.FileVersionReal = 1;
  // The scan-only and size-only modes leave here, before the shared stitch state is restarted.
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  // Colours count from 1, so stitches before the first change get colour 1 and the first change
  // opens colour 2.
  pattern.ColorCount = 1;
  DecodeKsmRecords(in.Rest(), pattern, state, file);
  DropUnusedLastColor(pattern);
  return CompleteStitchDesign(pattern, state, MainState().CurrentPatternPath, false);
}

bool ReadKSMFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadKsmContent); }
