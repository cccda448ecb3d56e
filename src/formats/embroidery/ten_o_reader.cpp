/*
 * Turns the three-byte records of a .10o file into marked points of a pattern. The content reader
 * fills in the format fields, judges the file by its length alone and, for a full read, starts the
 * shared StitchRead() state before any record is decoded. The decoder then adds each move to the
 * running position in that state and appends a point, and CompleteStitchDesign finishes the design
 * from the same state.
 */
#include "formats/embroidery/ten_o_reader.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "formats/embroidery/marked_points.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/main_state.h"
#include "model/record_limits.h"

namespace {

constexpr std::int16_t kTenOVariant = 6;
constexpr std::size_t kRecordBytes = 3;
constexpr int kColourChange = 5;
constexpr int kEnd = 7;
constexpr int kSkipped = 10;
constexpr std::uint8_t kJumpBits = 0x11;
constexpr std::uint8_t kNegativeY = 0x40;
constexpr std::uint8_t kNegativeX = 0x20;

// Records to the end record or the end of the file (an incomplete last
// record is ignored). A colour change still moves.
void DecodeTenORecords(std::string_view records, PatternModel& pattern, StitchReadState& state, PatternFile& file) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  // With 10 bytes left, 10 - 10 % 3 = 9, so three records are decoded and the last byte is never
  // touched.
  const std::size_t complete = records.size() - records.size() % kRecordBytes;
  pattern.EmbroideryStitches.Reserve(
      static_cast<int>(std::min<std::int64_t>(kMaxPatternRecords, complete / kRecordBytes)));
  for (std::size_t at = 0; at < complete; at += kRecordBytes) {
    const std::uint8_t control = bytes[at];
    // The code shares its low four bits with part of kJumpBits. Control 0x85 gives code 5, and
    // 0x85 & 0x11 = 0x01, so the point of a colour change is also marked as a jump.
    const int code = control & 0x0F;
    if (code == kEnd) break;
    if (code != kSkipped) {
      if (code == kColourChange) {
        // A last colour without stitches stays, so none may pass 255.
        if (pattern.ColorCount >= PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
        ++pattern.ColorCount;
      }
      // Magnitudes are unsigned bytes, Y before X, with their signs in the control byte: 0x60 4 9
      // moves by dx = -9, dy = -4.
      const int dy = (control & kNegativeY) != 0 ? -bytes[at + 1] : bytes[at + 1];
      const int dx = (control & kNegativeX) != 0 ? -bytes[at + 2] : bytes[at + 2];
      MoveStitchPosition(state, dx, dy);
      AppendMarkedPoint(pattern, state, pattern.ColorCount, (control & kJumpBits) != 0);
    }
    file.UpdateReadProgress();
  }
}

}  // namespace

bool ReadTenOContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kTenOVariant;
  pattern.IsEmbroideryPattern = true;
  // The whole file, whatever member is read.
  const bool recognised = file.FileLength() % kRecordBytes == 0;
  pattern.FileVersionReal = 1;
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  // Points before the first colour change belong to colour 1.
  pattern.ColorCount = 1;
  DecodeTenORecords(file.Reader().Rest(), pattern, state, file);
  return CompleteStitchDesign(pattern, state, MainState().CurrentPatternPath, false, {.KeepFlossNumbers = true});
}

bool Read10OFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadTenOContent); }
