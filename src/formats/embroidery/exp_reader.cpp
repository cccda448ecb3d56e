#include "formats/embroidery/exp_reader.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/main_state.h"
#include "model/record_limits.h"

namespace {

constexpr std::int16_t kExpVariant = 2;
constexpr std::uint8_t kEscape = 0x80;
constexpr std::size_t kStitchBytes = 2;
constexpr std::size_t kEscapedBytes = 4;

// Stitches of two signed bytes; after the escape 0x80 an odd byte changes
// colour, 0x80 does nothing and any other byte makes the next two a jump.
// An item cut off by the end of the file adds nothing.
void DecodeExpItems(std::string_view items, PatternModel& pattern, StitchReadState& state, PatternFile& file) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(items.data());
  const std::size_t size = items.size();
  pattern.EmbroideryStitches.Reserve(
      static_cast<int>(std::min<std::int64_t>(kMaxPatternRecords, size / kStitchBytes)));
  for (std::size_t at = 0;;) {
    if (at + kStitchBytes > size) break;
    if (bytes[at] != kEscape) {
      MoveStitchPosition(state, static_cast<std::int8_t>(bytes[at]), static_cast<std::int8_t>(bytes[at + 1]));
      AppendDecodedPoint(pattern, state, pattern.ColorCount, false);
      at += kStitchBytes;
    } else {
      if (at + kEscapedBytes > size) break;
      const std::uint8_t code = bytes[at + 1];
      if ((code & 1) != 0) {
        // A last colour without stitches stays, so none may pass 255.
        if (pattern.ColorCount >= PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
        ++pattern.ColorCount;
      } else if (code != kEscape) {
        MoveStitchPosition(state, static_cast<std::int8_t>(bytes[at + 2]), static_cast<std::int8_t>(bytes[at + 3]));
        AppendDecodedPoint(pattern, state, pattern.ColorCount, true);
      }
      at += kEscapedBytes;
    }
    file.UpdateReadProgress();
  }
}

}  // namespace

bool ReadExpContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kExpVariant;
  pattern.IsEmbroideryPattern = true;
  pattern.FileVersionReal = 1;
  if (file.ScanOnly() || file.SizeOnly()) return true;

  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  pattern.ColorCount = 1;
  DecodeExpItems(file.Reader().Rest(), pattern, state, file);
  return CompleteStitchDesign(pattern, state, MainState().CurrentPatternPath, false);
}

bool ReadEXPFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadExpContent); }
