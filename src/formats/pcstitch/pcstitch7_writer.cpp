/*
 * Builds a whole version 7 pattern in one string: head, size and texts, palette, grid runs, part
 * records, knots and beads, back stitches. The order of the writes is the layout. For the grid,
 * the cache classifies the cell of each run and PCStitch7CellCode turns the resulting kinds into
 * file codes. The writer and a raw pointer fill the same string in turn, so neither may be used
 * while the other is at work. The checksum is patched in at the end.
 */
#include "formats/pcstitch/pcstitch7_writer.h"

#include <algorithm>
#include <array>

#include "base/binary_fields.h"
#include "base/text_codec.h"
#include "base/text_fields.h"
#include "formats/pcstitch/pcstitch_export.h"
#include "formats/pcstitch/pcstitch_write_fields.h"
#include "model/cell_classification.h"
#include "services/settings.h"

using pcstitch::CellPoint;
using pcstitch::PointOfHalfCells;
using pcstitch::StyleCode;

namespace {

constexpr std::string_view kPCStitch7Head = "PCStitch 7 Pattern File";
constexpr int kHeadField = 55;
constexpr std::int32_t kVersion = 70022;
constexpr std::int32_t kPaletteVersion = 70013;
constexpr std::string_view kPaletteHead = "PCStitch Floss Palette!!!";
constexpr std::uint16_t kEmptyCode = 0xFF00;
constexpr std::int16_t kNoPart = -1;
// Beads share the record of the knots; this base lies above the highest knot base, 1024, so a
// colour index up to 255 cannot make the two overlap.
constexpr std::int16_t kBeadBase = 0x500;

// Model line styles 0..6 and knot styles 0..5.
constexpr std::array<std::int32_t, 7> kPCStitch7LineStyles = {0, 2, 4, 2, 3, 1, 5};
// Styles 0 and 1 share base 0, so the file does not tell them apart.
constexpr std::array<std::int32_t, 6> kKnotBases = {0, 0, 256, 512, 768, 1024};

// A text trimmed of blanks, then cut or filled with blanks to n bytes.
void PutFixed(ByteWriter& out, std::string_view text, std::size_t n) {
  // Encoding comes before the resize, so n counts bytes of the file and not those of the model's
  // text.
  std::string bytes = EncodeWindows1252(TrimBlanks(text));
  bytes.resize(n, ' ');
  out.Bytes(bytes);
}

void PutText16(ByteWriter& out, std::string_view text) { PutPrefixedString(out, text, 2); }

// Writes a record of fixed length, 250 bytes, which the reserve in EncodePCStitch7 counts on: 81
// for each of the two threads, blended or not, and 88 for the rest. A change of a field width has
// to be made there too.
void PutColour(ByteWriter& out, const PaletteEntry& e) {
  for (int t = 0; t < 2; ++t) {
    PutFixed(out, e.BrandCode[t], 3);
    PutFixed(out, e.BrandName[t], 30);
    PutFixed(out, e.FlossNumber[t], 10);
    PutFixed(out, e.FlossName[t], 30);
    out.I32(0).I32(e.Rgb[t]);
  }
  PutFixed(out, e.SymbolFont, 30);
  out.I16(0).U8(static_cast<std::uint8_t>(e.SymbolCode & 0xFF)).I32(0);
  PutFixed(out, e.FlossName[0], 30);
  out.I32(e.Rgb[0]);
  PutFixed(out, e.FlossNumber[0], 10);
  out.I16(e.StrandsByKind[kStrandsFull]).I16(e.StrandsByKind[kStrandsBackStitch]);
  out.U8(static_cast<std::uint8_t>(StyleCode(e.DefaultBackStitchStyle, kPCStitch7LineStyles, "line style")));
  out.I16(static_cast<std::int16_t>(e.SourceFlag + 1));
}

}  // namespace

std::int16_t PCStitch7CellFlags() {
  // Set whatever the settings say, because PCStitch7CellCode throws on a petite.
  std::int16_t flags = kIgnorePetites;
  if (Setting().CvQuaPCS) flags |= kQuartersAsThreeQuarters;
  if (Setting().CvHlfPCS) flags |= kHalvesAsFull;
  return flags;
}

// The high byte tells the stitch and the low byte is the palette index: a full cross in colour 12
// gives 0x010C.
std::uint16_t PCStitch7CellCode(std::int16_t kind, const StitchCell& c) {
  switch (kind) {
    case kCellEmpty: return kEmptyCode;
    case kCellFull: return 0x0100 + c.TopLeft;
    case kCellFullRising: return 0x0100 + c.TopRight;
    // The four three-quarter kinds take their colour from the first, second, third and fourth
    // quarter in turn, each a quarter that the stitch covers.
    case kCellThreeQuarter012: return 0x0200 + c.TopLeft;
    case kCellThreeQuarter013: return 0x0300 + c.TopRight;
    case kCellThreeQuarter023: return 0x0400 + c.BottomLeft;
    case kCellThreeQuarter123: return 0x0500 + c.BottomRight;
    case kCellHalfFalling: return 0x0600 + c.TopLeft;
    case kCellHalfRising: return 0x0700 + c.TopRight;
    case kCellQuarter0: return 0x0900 + c.TopLeft;
    case kCellQuarter0 + 1: return 0x0A00 + c.TopRight;
    case kCellQuarter0 + 2: return 0x0B00 + c.BottomLeft;
    case kCellQuarter0 + 3: return 0x0C00 + c.BottomRight;
    default: throw FieldError("a stitch the version 7 layout has no code for");
  }
}

std::string EncodePCStitch7(const PatternModel& p) {
  const std::int16_t flags = PCStitch7CellFlags();
  const PaletteEntry& fabric = p.Palette[0];
  const std::string notes = PCStitchNotesRtf(p);
  pcstitch::CellStitchCache cache(flags);
  std::size_t texts = notes.size();
  for (const std::string* text : {&p.PatternAuthor, &p.PatternCopyright, &p.PatternTitle, &p.FabricName,
                                  &p.PatternKeywords, &p.PatternWebPage})
    texts += text->size();
  // The buffer is sized before it is filled (growing a large one copies it
  // again and again): a run takes at least one cell and at most 4 bytes, a
  // cell's part record 12. Pages reserved and never written cost nothing.
  const std::size_t cells = static_cast<std::size_t>(std::max(0, int{p.PatternWidth})) *
                            static_cast<std::size_t>(std::max(0, int{p.PatternHeight}));
  std::string bytes;
  bytes.reserve(1024 + texts + static_cast<std::size_t>(p.ColorCount) * 250 + cells * 16 + 4 +
                static_cast<std::size_t>(p.BackStitchCount()) * 14 +
                static_cast<std::size_t>(p.KnotCount() + p.BeadCount()) * 6);
  ByteWriter out(bytes);
  std::string head(kPCStitch7Head);
  head.resize(kHeadField, ' ');
  out.Bytes(head).I16(0).I32(kVersion);
  PutFillBytes(out, 195, 0);
  out.I32(0).I32(0);  // reserved flags, checksum
  out.I16(p.PatternWidth).I16(p.PatternHeight).I16(p.FabricCountX).I16(p.FabricCountY).I32(fabric.Rgb[0]);
  for (const std::string* text : {&p.PatternAuthor, &p.PatternCopyright, &p.PatternTitle, &p.FabricName})
    PutText16(out, *text);
  PutText16(out, notes);
  PutText16(out, p.PatternKeywords);
  PutText16(out, p.PatternWebPage);
  out.I16(fabric.StrandsByKind[kStrandsFull]).I16(fabric.StrandsByKind[kStrandsBackStitch]);
  out.Bytes(kPaletteHead).I32(kPaletteVersion).I16(p.ColorCount);
  // Entry 0 is the fabric, whose colour and strands are already written above, so the records
  // start at 1.
  for (int i = 1; i <= p.ColorCount; ++i) PutColour(out, p.Palette[static_cast<std::size_t>(i)]);

  // The grid as runs, then the part records: one for each cell of a run
  // whose cell holds more than its main stitch. One walk writes the runs in
  // place and gathers the part records apart, appended after their count.
  const std::size_t grid_at = bytes.size();
  // Grown to the worst case, one run of 4 bytes for each cell, so that run_at needs no bounds
  // check. Nothing may append to the string until it is cut back after the walk: the bytes would
  // land behind the unused space, and a reallocation would leave run_at dangling.
  bytes.resize(grid_at + cells * 4);
  char* run_at = bytes.data() + grid_at;
  std::string parts;
  std::size_t part_cells = 0;
  const int height = p.PatternHeight;
  pcstitch::ForEachCellRun(p, [&](int x, int y, std::int32_t count, const StitchCell& cell) {
    const pcstitch::CellStitches& stitches = cache.Classify(cell);
    const std::uint16_t code = PCStitch7CellCode(stitches.kind, cell);
    run_at = pcstitch::PutLE16(pcstitch::PutLE16(run_at, static_cast<std::int16_t>(count)),
                               static_cast<std::int16_t>(code));
    if (stitches.part_count == 0) return;
    // The main stitch comes first, then up to three parts; unused places stay -1. With x and y
    // this makes six 16-bit values, the 12 bytes reserved per cell below.
    std::int16_t codes[4] = {static_cast<std::int16_t>(code), kNoPart, kNoPart, kNoPart};
    for (int k = 0; k < stitches.part_count && k < 3; ++k)
      codes[k + 1] = static_cast<std::int16_t>(PCStitch7CellCode(stitches.parts[static_cast<std::size_t>(k)], cell));
    const std::size_t part_from = parts.size();
    parts.resize(part_from + static_cast<std::size_t>(count) * 12);
    char* part_at = parts.data() + part_from;
    part_cells += static_cast<std::size_t>(count);
    for (std::int32_t n = 0; n < count; ++n) {
      part_at = pcstitch::PutLE16(pcstitch::PutLE16(part_at, static_cast<std::int16_t>(x)), static_cast<std::int16_t>(y));
      for (std::int16_t c : codes) part_at = pcstitch::PutLE16(part_at, c);
      // Runs go down a column and on into the next, with y counted from 1. At height 50, a run of
      // 3 from column 4, row 49 gives (4, 49), (4, 50) and (5, 1).
      if (++y > height) {
        y = 1;
        ++x;
      }
    }
  });
  // Drops the space that the runs did not need, so the count and the part records follow the last
  // run directly.
  bytes.resize(static_cast<std::size_t>(run_at - bytes.data()));
  // Counts cells, not runs: a run of 3 cells with parts adds 3 records.
  out.I32(static_cast<std::int32_t>(part_cells));
  bytes += parts;

  // One count covers both lists, knots first and then beads.
  out.I32(p.KnotCount() + p.BeadCount());
  for (const PointStitch& k : p.FrenchKnots) {
    // The base and the colour share one value: style 3 in colour 5 is written as 512 + 5 = 517.
    // Positions are counted from 1 in the file.
    const auto base = StyleCode(k.Style, kKnotBases, "knot style");
    out.I16(static_cast<std::int16_t>(k.X + 1)).I16(static_cast<std::int16_t>(k.Y + 1));
    out.I16(static_cast<std::int16_t>(base + k.ColorIndex));
  }
  for (const PointStitch& b : p.Beads)
    out.I16(static_cast<std::int16_t>(b.X + 1)).I16(static_cast<std::int16_t>(b.Y + 1)).I16(kBeadBase + b.ColorIndex);

  out.I32(p.BackStitchCount());
  for (const BackStitch& s : p.BackStitches) {
    for (const CellPoint& point : {PointOfHalfCells(s.X1, s.Y1), PointOfHalfCells(s.X2, s.Y2)})
      out.I16(static_cast<std::int16_t>(point.column + 1)).I16(static_cast<std::int16_t>(point.row + 1)).I16(point.position);
    // Only the low five bits choose the line style; higher bits are masked off before the lookup,
    // so 0x23 is looked up as style 3 and written as 2.
    out.U8(s.ColorIndex).U8(static_cast<std::uint8_t>(StyleCode(s.Style & 0x1F, kPCStitch7LineStyles, "line style")));
  }
  out.I32(0);
  // Has to stay the last step, since the checksum field holds 0 until the other bytes are final.
  PatchPCStitchChecksum(bytes, kPCStitchChecksum7);
  return bytes;
}
