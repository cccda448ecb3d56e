/*
 * Reads a version 4 pattern strictly in stored order: sizes, notes, palette slots, grid, back
 * stitches and overlays, then the common finish. Fields are found only by position, so a step
 * moved or left out would misread everything after it. One scratch array links the grid steps: it
 * holds palette indices after the first pass and form codes after the second, and the overlays
 * test those codes. Scans and size-only reads leave early.
 */
#include "formats/pcstitch/pcstitch_layout_4.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/text_fields.h"
#include "formats/pcstitch/pcstitch_fields.h"
#include "formats/pcstitch/pcstitch_finish.h"
#include "formats/pcstitch/pcstitch_floss.h"

using pcstitch::CheckCount;
using pcstitch::Narrow16;
using pcstitch::NarrowByte;
using pcstitch::SkipForward;

namespace {

constexpr std::int16_t kVariant = 1;
constexpr int kSlots = 100;
constexpr int kNotesBytes = 255;
constexpr int kNameBytes = 25;
// Four coordinates and a colour, 16 bits each.
constexpr int kLayout4BackStitchBytes = 10;
constexpr int kOverlayBytes = 6;
// A colour run's colour that stands for no colour.
constexpr std::uint8_t kNoColour = 255;

void ReadSlots(PCStitchRead& read) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  const PaletteEntry& fabric = pattern.Palette[0];
  for (int k = 1; k <= kSlots; ++k) {
    PaletteEntry& e = pattern.Palette[static_cast<std::size_t>(k)];
    const std::int32_t colour = in.I32();
    // A colour of -1 marks an unused slot. The count ends as the highest used slot, so slots 1 and
    // 3 alone give 3.
    if (colour != -1) {
      e.Rgb[0] = colour;
      pattern.ColorCount = static_cast<std::int16_t>(k);
    }
    e.FlossNumber[0] = std::to_string(in.I16());
    SkipForward(in, 4);
    e.FlossName[0] = TrimNuls(in.Text(kNameBytes), true);
    e.SymbolCode = in.I16();
    // Unused slots below the last used one stay in the palette, named too.
    e.BrandCode[0] = fabric.BrandCode[0];
    e.BrandName[0] = fabric.BrandName[0];
    e.StrandsByKind = fabric.StrandsByKind;
    e.SymbolFont = fabric.SymbolFont;
    // Must follow the copying of the brand, which the lookup and the DMC spellings depend on.
    NormalizePCStitchFloss(pattern, k, 1);
    read.file.UpdateReadProgress();
  }
}

// Two passes over the cells, row by row: palette indices first, then the
// form codes, which complete each cell. `scratch` ends holding the form
// codes, which the overlays consult.
void ReadLayout4Grid(PCStitchRead& read, std::vector<std::uint8_t>& scratch) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  const std::int64_t width = pattern.PatternWidth;
  const auto cells = static_cast<std::int64_t>(scratch.size());
  for (std::int64_t done = 0; done < cells;) {
    const std::uint8_t n = in.U8();
    const std::uint8_t c = in.U8();
    // Tested before the fill, so no run writes past the array. A run may continue into the next
    // row.
    if (n > cells - done) throw std::out_of_range("colour run beyond the grid");
    // Index 0 is the fabric, so stored colour 0 becomes palette index 1 and 254 becomes 255.
    const std::uint8_t index = c == kNoColour ? 0 : static_cast<std::uint8_t>(c + 1);
    std::fill_n(scratch.begin() + done, n, index);
    done += n;
    read.file.UpdateReadProgress();
  }
  PCStitchCell cell;
  for (std::int64_t done = 0; done < cells;) {
    const std::uint8_t n = in.U8();
    const std::uint8_t f = in.U8();
    if (n > cells - done) throw std::out_of_range("form run beyond the grid");
    for (std::int64_t i = done; i < done + n; ++i) {
      std::uint8_t& kept = scratch[static_cast<std::size_t>(i)];
      // The form code is the high byte and the palette index the low one: form 2 with index 5
      // gives 0x0205.
      DecodePCStitch4Cell(pattern, static_cast<std::uint16_t>((f << 8) | kept), cell);
      // Replaced only after the decoding, which still needs the palette index kept here.
      kept = f;
      // Cell numbers from 0 become columns and rows from 1: at width 50, cell 120 is column 21,
      // row 3.
      PutPCStitchCell(pattern.Grid, i % width + 1, i / width + 1, cell);
    }
    done += n;
    read.file.UpdateReadProgress();
  }
}

void ReadLayout4BackStitches(PCStitchRead& read, std::int16_t count) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  pattern.BackStitches.Reserve(count);
  for (int k = 0; k < count; ++k) {
    BackStitch stitch;
    // Whole cells become half cells, so 12 becomes 24; from 16384 on the doubled value no longer
    // fits and throws.
    stitch.X1 = Narrow16(2 * std::int32_t{in.I16()});
    stitch.Y1 = Narrow16(2 * std::int32_t{in.I16()});
    stitch.X2 = Narrow16(2 * std::int32_t{in.I16()});
    stitch.Y2 = Narrow16(2 * std::int32_t{in.I16()});
    stitch.ColorIndex = NarrowByte(std::int32_t{in.I16()} + 1);
    pattern.Palette[stitch.ColorIndex].UsageFlags |= kUsedByBackStitches;
    pattern.BackStitches.Add(stitch);
    read.file.UpdateReadProgress();
  }
}

// Partial stitches added to cells that already hold a stitch form.
void ReadOverlays(PCStitchRead& read, const std::vector<std::uint8_t>& scratch) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  const std::int16_t count = in.I16();
  CheckCount(in, count, kOverlayBytes);
  PCStitchCell cell;
  for (int k = 0; k < count; ++k) {
    const std::int32_t column = std::int32_t{in.I16()} + 1;
    const std::int32_t row = std::int32_t{in.I16()} + 1;
    const std::uint16_t word = in.U16();
    read.file.UpdateReadProgress();
    // Tested after the whole record is read, so a skipped overlay still leaves the reader at the
    // next one.
    if (column < 1 || row < 1 || column > pattern.PatternWidth || row > pattern.PatternHeight) continue;
    const std::size_t at = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(pattern.PatternWidth) +
                           static_cast<std::size_t>(column - 1);
    // The file counts colours from 0; colour 255 has no palette index.
    if (scratch[at] == 0 || (word & 0xFF) == 0xFF) continue;
    // Adding 1 raises just the colour byte, 0x0204 to 0x0205; a low byte of 255, which would carry
    // into the form code, was skipped above.
    DecodePCStitch4Cell(pattern, static_cast<std::uint16_t>(word + 1), cell);
    PutPCStitchCell(pattern.Grid, column, row, cell);
  }
}

}  // namespace

bool ReadPCStitchLayout4(PCStitchRead& read) {
  if (read.file.ScanOnly()) return true;
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  pattern.PatternHeight = in.I16();
  pattern.PatternWidth = in.I16();
  pattern.LoadedFormatVariant = kVariant;
  if (read.file.SizeOnly()) return true;

  SkipForward(in, 2);
  const std::int16_t back_stitches = in.I16();
  // Needs its own test, because CheckCount lets negative counts pass.
  if (back_stitches < 0) throw std::out_of_range("negative stitch count");
  // The stitches themselves come after the grid, so this compares with all the bytes left and
  // rules out impossible counts early.
  CheckCount(in, back_stitches, kLayout4BackStitchBytes);
  pattern.PatternNotes = std::string(TrimBlanks(in.Text(kNotesBytes)));
  // Set before the slots are read, since each slot copies it.
  pattern.Palette[0].SymbolFont = "Arial";
  ReadSlots(read);

  // A refused size ends the read here, before the scratch array is sized from width times height.
  if (!pattern.Grid.Allocate(pattern.PatternWidth, pattern.PatternHeight))
    throw std::out_of_range("pattern size outside 1..4000");
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(pattern.PatternWidth) *
                                    static_cast<std::size_t>(pattern.PatternHeight));
  ReadLayout4Grid(read, scratch);
  ReadLayout4BackStitches(read, back_stitches);
  ReadOverlays(read, scratch);
  return FinishPCStitchRead(read);
}
