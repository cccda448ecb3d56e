#include "formats/pcstitch/pcstitch_layout_5_to_7.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/binary_fields.h"
#include "base/day_and_version.h"
#include "base/text_fields.h"
#include "formats/pcstitch/pcstitch_fields.h"
#include "formats/pcstitch/pcstitch_finish.h"
#include "formats/pcstitch/pcstitch_floss.h"

using pcstitch::CheckCount;
using pcstitch::Narrow16;
using pcstitch::NarrowByte;
using pcstitch::SkipForward;

namespace {

constexpr std::int16_t kLayoutVariant = 1;
constexpr std::uint8_t kBeadKind = 5;
constexpr int kPartialCellBytes = 12;
constexpr int kExtraKnotBytes = 6;
constexpr int kStyleEntryBytes = 3;
// Bytes of a palette record by version (5, 6, 7).
constexpr int kStitchRecordBytes[] = {89, 169, 250};

// A fixed text of n bytes, trimmed of blanks.
std::string Fixed(ByteReader& in, int n) { return std::string(TrimBlanks(in.Text(n))); }
// A text after its 16-bit length, trimmed of blanks.
std::string String16(ByteReader& in) { return std::string(TrimBlanks(ReadPrefixedString(kLength16, in))); }

// Half cells from a 1-based cell and one of the nine points of a cell.
std::int16_t HalfCells(std::int16_t cell, int offset) { return Narrow16(2 * (std::int32_t{cell} - 1) + offset); }
int XOffset(std::int16_t p) { return p >= 1 && p <= 9 ? (p - 1) % 3 : 0; }
int YOffset(std::int16_t p) { return p >= 1 && p <= 9 ? (p - 1) / 3 : 0; }

// The palette header; returns the colour count.
std::int32_t ReadPaletteHeader(PCStitchRead& read, int version) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  PaletteEntry& fabric = pattern.Palette[0];
  std::int32_t count = 0;
  if (version == 7) {
    pattern.PatternKeywords = ReadPrefixedString(kLength16, in);
    pattern.PatternWebPage = ReadPrefixedString(kLength16, in);
    const std::int16_t cross = in.I16();
    const std::int16_t back = in.I16();
    if (cross > 0) fabric.StrandsByKind[kStrandsFull] = NarrowByte(cross);
    if (back > 0) fabric.StrandsByKind[kStrandsBackStitch] = NarrowByte(back);
    SkipForward(in, 29);
    count = in.I16();
  } else {
    SkipForward(in, 25);
    if (version == 5) {
      count = in.I16();
      SkipForward(in, 30);
    } else {
      const std::int16_t kind = in.I16();
      fabric.BrandName[0] = Fixed(in, 30);
      fabric.BrandCode[0] = Fixed(in, 10);
      if (kind == 2) SkipForward(in, 40);
      count = in.I16();
    }
    fabric.SymbolFont = String16(in);
    SkipForward(in, 4);
  }
  return count;
}

void ReadStrands(PatternModel& pattern, PaletteEntry& e, std::int16_t cross, std::int16_t back) {
  const PaletteEntry& fabric = pattern.Palette[0];
  const std::uint8_t crosses = cross < 1 ? fabric.StrandsByKind[kStrandsFull] : NarrowByte(cross);
  for (StrandKind kind : {kStrandsFull, kStrandsHalf, kStrandsThreeQuarter, kStrandsQuarter, kStrandsPetite})
    e.StrandsByKind[kind] = crosses;
  e.StrandsByKind[kStrandsBackStitch] = back < 1 ? fabric.StrandsByKind[kStrandsBackStitch] : NarrowByte(back);
  e.StrandsByKind[kStrandsKnot] = fabric.StrandsByKind[kStrandsKnot];
}

void ReadPaletteRecord(PCStitchRead& read, int version, int i) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  PaletteEntry& e = pattern.Palette[static_cast<std::size_t>(i)];
  const PaletteEntry& fabric = pattern.Palette[0];
  std::int16_t cross = 0;
  std::int16_t back = 0;
  if (version == 5) {
    e.Rgb[0] = in.I32();
    e.FlossNumber[0] = Fixed(in, 10);
    SkipForward(in, 20);
    e.FlossName[0] = Fixed(in, 50);
    e.SymbolCode = in.U8();
    cross = in.I16();
    back = in.I16();
  } else if (version == 6) {
    e.FlossName[0] = Fixed(in, 30);
    e.Rgb[0] = in.I32();
    e.FlossNumber[0] = Fixed(in, 10);
    SkipForward(in, 58);
    e.SymbolCode = in.U8();
    cross = in.I16();
    back = in.I16();
    SkipForward(in, 32);
    e.DefaultBackStitchStyle = MapPCStitch7LineStyle(in.U8());
    SkipForward(in, 29);
  } else {
    e.BrandCode[0] = Fixed(in, 3);
    e.BrandName[0] = Fixed(in, 30);
    e.FlossNumber[0] = Fixed(in, 10);
    e.FlossName[0] = Fixed(in, 30);
    SkipForward(in, 4);
    e.Rgb[0] = in.I32();
    e.BrandCode[1] = Fixed(in, 3);
    e.BrandName[1] = Fixed(in, 30);
    e.FlossNumber[1] = Fixed(in, 10);
    e.FlossName[1] = Fixed(in, 30);
    SkipForward(in, 4);
    e.Rgb[1] = in.I32();
    e.SymbolFont = Fixed(in, 30);
    SkipForward(in, 2);
    e.SymbolCode = in.U8();
    SkipForward(in, 48);
    cross = in.I16();
    back = in.I16();
    e.DefaultBackStitchStyle = MapPCStitch7LineStyle(in.U8());
    e.SourceFlag = NarrowByte(std::max<std::int32_t>(0, std::int32_t{in.I16()} - 1));
  }
  if (version != 7) {
    // Versions 5 and 6 give every colour the brand and symbol font of the
    // palette header.
    e.BrandCode[0] = fabric.BrandCode[0];
    e.BrandName[0] = fabric.BrandName[0];
    e.SymbolFont = fabric.SymbolFont;
  }
  ReadStrands(pattern, e, cross, back);
  if (version == 7 && e.HasBlend()) NormalizePCStitchFloss(pattern, i, 2);
  NormalizePCStitchFloss(pattern, i, 1);
  read.file.UpdateReadProgress();
}

// Runs of one cell word down the columns of the whole pattern. A run's cell
// depends on its word alone (its petite marks start empty), so each word is
// decoded once.
void ReadGrid(PCStitchRead& read) {
  // Runs are taken from the bytes a batch at a time, with one check of the
  // bytes left and one progress call a batch: per run, these cost as much
  // as placing the run.
  constexpr std::size_t kRunsPerBatch = 1024;
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  if (!pattern.Grid.Allocate(pattern.PatternWidth, pattern.PatternHeight))
    throw std::out_of_range("pattern size outside 1..4000");
  std::vector<PCStitchCell> decoded(1 << 16);
  std::vector<std::uint8_t> known(1 << 16);
  std::int64_t remaining = std::int64_t{pattern.PatternWidth} * pattern.PatternHeight;
  PCStitchColumnWriter cells = PCStitchColumnWriter::ForEmptyGrid(pattern.Grid);
  while (remaining != 0) {
    const std::string_view bytes = in.Rest();
    const std::size_t runs = std::min(bytes.size() / 4, kRunsPerBatch);
    if (runs == 0) in.U32();  // fewer than four bytes left: fails as any read past the end
    const auto* run = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t k = 0;
    for (; k < runs && remaining != 0; ++k, run += 4) {
      // The count and the cell word.
      const auto n = static_cast<std::int16_t>(run[0] | (run[1] << 8));
      const auto word = static_cast<std::uint16_t>(run[2] | (run[3] << 8));
      if (n < 0 || n > remaining) throw std::out_of_range("run beyond the grid");
      if (!known[word]) {
        read.Cell.FormFlags = 0;
        DecodePCStitchCell(pattern, word, read.Cell);
        decoded[word] = read.Cell;
        known[word] = 1;
      }
      cells.Put(n, decoded[word]);
      remaining -= n;
    }
    in.Skip(static_cast<std::int64_t>(4 * k));
    read.file.UpdateReadProgress(static_cast<int>(k));
  }
  cells.Finish();
}

// The grid cell of the partial-cell record `ahead` bytes on, or null when
// there is none.
const StitchCell* PartialCellAhead(const StitchGrid& grid, std::string_view rest, std::size_t ahead) {
  if (rest.size() < ahead + 4) return nullptr;
  const auto* p = reinterpret_cast<const unsigned char*>(rest.data() + ahead);
  const auto column = static_cast<std::int16_t>(p[0] | (p[1] << 8));
  const auto row = static_cast<std::int16_t>(p[2] | (p[3] << 8));
  return grid.Contains(column, row) ? &grid(column, row) : nullptr;
}

// Cells of up to four layers each.
void ReadPartialCells(PCStitchRead& read) {
  constexpr std::size_t kRecordsAhead = 16;
  ByteReader& in = read.in;
  const std::int32_t count = in.I32();
  CheckCount(in, count, kPartialCellBytes);
  for (std::int32_t k = 0; k < count; ++k) {
    // The records lie far apart in the grid, and each waited for its grid
    // cell from memory: the cell of a record some records on is asked for
    // now. The prefetch stays in this loop: GCC 12 takes a function whose
    // only effect is a prefetch for one without effect and drops its calls.
    if (const StitchCell* ahead = PartialCellAhead(read.pattern.Grid, in.Rest(), kRecordsAhead * kPartialCellBytes))
      __builtin_prefetch(ahead);
    const std::int16_t column = in.I16();
    const std::int16_t row = in.I16();
    read.Cell.FormFlags = 0;  // the cell's petite marks are its layers' own
    // The layers are put into the grid cell at once.
    PCStitchCell layers;
    for (int layer = 0; layer < 4; ++layer) {
      DecodePCStitchCell(read.pattern, in.U16(), read.Cell);
      layers.Cover(read.Cell);
    }
    PutPCStitchCell(read.pattern.Grid, column, row, layers);
    read.file.UpdateReadProgress();
  }
}

std::int32_t ReadListCount(ByteReader& in, int record_bytes) {
  const std::int32_t count = in.I32();
  if (count < 0) throw std::out_of_range("negative stitch count");
  CheckCount(in, count, record_bytes);
  return count;
}

// French knots; in version 7 a knot of kind 5 is a bead.
void ReadKnots(PCStitchRead& read, int version) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  const std::int32_t count = ReadListCount(in, version == 7 ? 6 : 5);
  CheckRecordCount(count, pattern.KnotCount());
  pattern.FrenchKnots.Reserve(pattern.KnotCount() + count);
  for (std::int32_t k = 0; k < count; ++k) {
    PointStitch point;
    point.X = Narrow16(std::int32_t{in.I16()} - 1);
    point.Y = Narrow16(std::int32_t{in.I16()} - 1);
    point.ColorIndex = in.U8();
    const std::uint8_t kind = version == 7 ? in.U8() : 0;
    if (kind == kBeadKind) {
      pattern.Palette[point.ColorIndex].UsageFlags |= kUsedByBeads;
      pattern.Beads.Add(point);
    } else {
      point.Style = MapPCStitch7KnotStyle(kind);
      pattern.Palette[point.ColorIndex].UsageFlags |= kUsedByKnots;
      pattern.FrenchKnots.Add(point);
    }
    read.file.UpdateReadProgress();
  }
}

void ReadBackStitches(PCStitchRead& read, int version) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  const std::int32_t count = ReadListCount(in, version == 5 ? 13 : 14);
  pattern.BackStitches.Reserve(count);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int16_t x1 = in.I16(), y1 = in.I16(), p1 = in.I16();
    const std::int16_t x2 = in.I16(), y2 = in.I16(), p2 = in.I16();
    BackStitch stitch;
    stitch.X1 = HalfCells(x1, XOffset(p1));
    stitch.Y1 = HalfCells(y1, YOffset(p1));
    stitch.X2 = HalfCells(x2, XOffset(p2));
    stitch.Y2 = HalfCells(y2, YOffset(p2));
    stitch.ColorIndex = in.U8();
    if (version != 5) stitch.Style = MapPCStitch7LineStyle(in.U8());
    pattern.Palette[stitch.ColorIndex].UsageFlags |= kUsedByBackStitches;
    pattern.BackStitches.Add(stitch);
    read.file.UpdateReadProgress();
  }
}

// A count that may be missing at the end of a version 5 file: 0 then.
std::int32_t OptionalCount(ByteReader& in) { return in.Remaining() >= 4 ? in.I32() : 0; }

// Version 5's further knots and the styles of its back stitches.
void ReadVersion5Lists(PCStitchRead& read) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  const std::int32_t knots = OptionalCount(in);
  if (knots & 0xF0000) return;  // both lists absent
  CheckCount(in, knots, kExtraKnotBytes);
  CheckRecordCount(knots, pattern.KnotCount());
  pattern.FrenchKnots.Reserve(pattern.KnotCount() + knots);
  for (std::int32_t k = 0; k < knots; ++k) {
    PointStitch point;
    point.X = Narrow16(std::int32_t{in.I16()} - 1);
    point.Y = Narrow16(std::int32_t{in.I16()} - 1);
    point.Style = MapPCStitch7KnotStyle(in.U8());
    point.ColorIndex = in.U8();
    pattern.Palette[point.ColorIndex].UsageFlags |= kUsedByKnots;
    pattern.FrenchKnots.Add(point);
    read.file.UpdateReadProgress();
  }
  const std::int32_t styles = OptionalCount(in);
  CheckCount(in, styles, kStyleEntryBytes);
  for (std::int32_t k = 0; k < styles; ++k) {
    const std::int16_t number = in.I16();
    const std::uint8_t code = in.U8();
    if (number < 0 || number > pattern.BackStitchCount()) throw std::out_of_range("no such back stitch");
    pattern.BackStitches[number].Style = MapPCStitch7LineStyle(code);
    read.file.UpdateReadProgress();
  }
}

}  // namespace

std::uint8_t MapPCStitch7LineStyle(std::uint8_t code) {
  static constexpr std::uint8_t kStyles[] = {0, 5, 1, 4, 2, 6};
  if (code > 5) throw std::out_of_range("line style outside its table");
  return kStyles[code];
}

std::uint8_t MapPCStitch7KnotStyle(std::uint8_t code) {
  static constexpr std::uint8_t kStyles[] = {0, 2, 3, 4, 5};
  return code < 5 ? kStyles[code] : 0;
}

bool ReadPCStitchLayout5To7(PCStitchRead& read, int version) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  pattern.LoadedFormatVariant = kLayoutVariant;
  SkipForward(in, 32 + 2);
  pattern.FileVersionNumber = in.I32();
  if (version == 7) pattern.FileVersionText = FormatVersionNumber(pattern.FileVersionNumber);
  if (read.file.ScanOnly()) return true;

  SkipForward(in, 195 + 4 + 4);
  pattern.PatternWidth = in.I16();
  pattern.PatternHeight = in.I16();
  if (read.file.SizeOnly()) return true;

  pattern.FabricCountX = in.I16();
  pattern.FabricCountY = in.I16();
  pattern.Palette[0].Rgb[0] = version == 7 ? in.I32() : 0xFFFFFF;
  for (std::string* text : {&pattern.PatternAuthor, &pattern.PatternCopyright, &pattern.PatternTitle,
                            &pattern.FabricName, &pattern.PatternNotes})
    *text = String16(in);

  const std::int32_t count = ReadPaletteHeader(read, version);
  if (count < 0 || count > PatternModel::kMaxColors) throw std::out_of_range("colour count outside 0..255");
  pattern.ColorCount = static_cast<std::int16_t>(count);
  CheckCount(in, count, kStitchRecordBytes[version - 5]);
  for (int i = 1; i <= count; ++i) ReadPaletteRecord(read, version, i);

  ReadGrid(read);
  ReadPartialCells(read);
  ReadKnots(read, version);
  ReadBackStitches(read, version);
  if (version == 5) ReadVersion5Lists(read);
  return FinishPCStitchRead(read);
}
