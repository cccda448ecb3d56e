#include "formats/embroidery/emd_reader.h"

#include <cstdint>
#include <string_view>

#include "formats/embroidery/move_reader_steps.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/main_state.h"

namespace {

constexpr std::int16_t kEmdVariant = 19;
constexpr std::int64_t kMoveCountOffset = 16;
constexpr std::int64_t kStitchOffset = 48;
constexpr std::uint8_t kControlCode = 0x80;
constexpr std::uint8_t kJumpCode = 0x80;
constexpr std::uint8_t kColorChangeCode = 0x2A;

// Moves until the count is used up; control codes do not count. The
// records end with the file too: files often announce a few more moves than
// they hold, and an incomplete last record is ignored. A count of 0 or a
// negative one (64 bits here, so it never wraps) reads to the end.
void DecodeEmdStitches(ByteReader& in, std::int64_t moves_left, PatternModel& pattern, StitchReadState& state,
                       PatternFile& file) {
  const std::string_view records = in.Rest();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  const std::size_t complete = records.size() - records.size() % 2;
  ReserveStitches(pattern, complete / 2);
  StitchReadState pen = state;
  // No jump until a code asks for one, the first point included.
  bool jump = false;
  for (std::size_t at = 0; at < complete && moves_left != 0; at += 2) {
    const std::uint8_t first = bytes[at];
    const std::uint8_t second = bytes[at + 1];
    if (first == kControlCode) {
      if (second == kJumpCode) {
        jump = true;
      } else if (second == kColorChangeCode) {
        BeginNextColor(pattern);
      }
    } else {
      MoveStitchPosition(pen, static_cast<std::int8_t>(first), static_cast<std::int8_t>(second));
      // A move that stores nothing leaves a pending jump for the next point.
      if (StoreMovePoint(pattern, pen, pattern.ColorCount, jump)) jump = false;
      --moves_left;
    }
    file.UpdateReadProgress();
  }
  state = pen;
}

}  // namespace

bool ReadEmdContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kEmdVariant;
  pattern.IsEmbroideryPattern = true;
  pattern.FileVersionReal = 1;

  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  const bool recognised = in.Bytes(4) == "JEMD";
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  pattern.ColorCount = 1;
  SeekOffset(in, start, kMoveCountOffset);
  const std::int32_t moves = in.I32();
  SeekOffset(in, start, kStitchOffset);
  DecodeEmdStitches(in, moves == 0 ? -1 : moves, pattern, state, file);
  return CompleteStitchDesign(pattern, state, MainState().CurrentPatternPath, false);
}

bool ReadEMDFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadEmdContent); }
