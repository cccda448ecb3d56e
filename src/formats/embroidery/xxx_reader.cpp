/*
 * Decodes the variable-length moves of an .xxx file into points and then gives the threads their
 * colours. The decoder must reach the end code first, because the colour table follows it and the
 * number of colours is known only then. A design worksheet found for the current path takes
 * precedence over the colours in the file. Normalisation comes last and uses the extents gathered
 * in the shared StitchRead() state.
 */
#include "formats/embroidery/xxx_reader.h"

#include <cstdint>
#include <string>

#include "formats/embroidery/design_worksheet.h"
#include "formats/embroidery/move_reader_steps.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/main_state.h"

namespace {

constexpr std::int16_t kXxxVariant = 12;
constexpr std::int64_t kStitchOffset = 256;
constexpr std::uint8_t kXxxLongMoveCode = 0x7D;
constexpr std::uint8_t kOtherLongMoveCode = 0x7E;
constexpr std::uint8_t kXxxControlCode = 0x7F;
constexpr std::uint8_t kEndCode = 0x7F;
constexpr std::uint8_t kColorChangeBits = 4 | 8;
constexpr std::uint8_t kXxxJumpBit = 1;

// The records up to the end code. Nothing counts them: a file that ends
// before its end code throws at the first read past the end.
void DecodeXxxStitches(ByteReader& in, PatternModel& pattern, StitchReadState& state) {
  ReserveStitches(pattern, static_cast<std::size_t>(in.Remaining() / 2));
  // Moves run on a copy that is written back only after the end code, so a read that throws leaves
  // the caller's state as it was.
  StitchReadState pen = state;
  // Moves left that are jumps: a long move is one, and so is the move after it.
  int jumps_left = 0;
  // The jump mark is taken before the count drops. After a long move sets 2, that move and the
  // next are jumps, and the third is a stitch again.
  auto move = [&](std::int32_t dx, std::int32_t dy) {
    MoveStitchPosition(pen, dx, dy);
    StoreMovePoint(pattern, pen, pattern.ColorCount, jumps_left > 0);
    if (jumps_left > 0) --jumps_left;
  };
  for (;;) {
    const std::uint8_t first = in.U8();
    if (first == kXxxLongMoveCode || first == kOtherLongMoveCode) {
      const std::int16_t dx = in.I16();
      const std::int16_t dy = in.I16();
      jumps_left = 2;
      move(dx, dy);
    } else if (first == kXxxControlCode) {
      const std::uint8_t code = in.U8();
      if (code == kEndCode) break;
      // Tested before the jump bit, so a code such as 0x09, which has both, only changes the
      // colour.
      if ((code & kColorChangeBits) != 0) {
        in.Skip(2);
        BeginNextColor(pattern);
      } else if ((code & kXxxJumpBit) != 0) {
        jumps_left = 1;
      }
    } else {
      const std::int8_t dy = in.I8();
      // The first byte is a signed dx, so 0xFB means -5. As 0x7D to 0x7F are codes, a short move
      // reaches at most +124 in X.
      move(static_cast<std::int8_t>(first), dy);
    }
  }
  state = pen;
}

}  // namespace

bool ReadXxxContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kXxxVariant;
  pattern.IsEmbroideryPattern = true;
  pattern.FileVersionReal = 1;
  if (file.ScanOnly() || file.SizeOnly()) return true;

  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  pattern.ColorCount = 1;
  // The offset counts from where the content began, which need not be position 0 of the reader.
  SeekOffset(in, start, kStitchOffset);
  DecodeXxxStitches(in, pattern, state);
  in.Skip(5);
  // Must come before the colours are read, since ColorCount decides how many four-byte values the
  // loop takes.
  DropUnusedLastColor(pattern);

  if (!ReadDesignWorksheet(pattern, MainState().CurrentPatternPath)) {
    for (int i = 1; i <= pattern.ColorCount; ++i) {
      SetCustomThread(pattern, i, text_key::kUnknownBrand);
      pattern.Palette[static_cast<std::size_t>(i)].Rgb[0] = static_cast<Color>(in.U32());
    }
  }
  NormalizeStitchDesign(pattern, state.DesignExtents, false);
  return IsPatternSizeValid(pattern);
}

bool ReadXXXFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadXxxContent); }
