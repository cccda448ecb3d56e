/*
 * Decodes a chart or border from front to back: header, back stitches, stitch records, palette,
 * then the grid. The stitch readers run before the palette and mark the colours they meet in
 * UsageFlags; those marks are read at the end, when the colour count is raised to the highest used
 * entry. Version differences are settled in ReadUrsaChartContent and handed down as a flag and a
 * symbol map. A value the model cannot hold throws FieldError, while a return of false means a
 * foreign identification or a size that cannot be used.
 */
#include "formats/winstitch/winstitch_chart_reader.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "formats/winstitch/winstitch_cells.h"
#include "formats/winstitch/winstitch_fields.h"
#include "formats/winstitch/winstitch_floss.h"
#include "formats/winstitch/winstitch_format.h"
#include "model/record_limits.h"

namespace {

using namespace winstitch;

// Runs before anything is sized or looped by a count from the file. The product is taken in 64
// bits so that a huge count cannot wrap: 1000 back stitches of 18 bytes need 18000 bytes still
// unread.
void CheckCount(std::int32_t count, int record_size, const ByteReader& in) {
  if (count < 0 || std::int64_t{count} * record_size > in.Remaining()) throw FieldError("count beyond the data");
  CheckRecordCount(count);
}

// The version as its shortest decimal text: "1", "1.5", "0.99".
std::string VersionText(float version) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, version, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

// Notes: trimmed of blanks; bare CRs become CR LF unless the text already
// holds a CR LF pair.
std::string ReadNotes(ByteReader& in) {
  std::string notes(TrimBlanks(in.Text(kNotesLength)));
  // Text that already has pairs is left alone, since replacing its CRs would turn CR LF into CR LF
  // LF.
  if (notes.find("\r\n") == std::string::npos) notes = ReplaceAll("\r", "\r\n", notes);
  return notes;
}

// A record is four floats and a 16-bit colour, 18 bytes, with both x values ahead of both y
// values.
void ReadBackStitches(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::int32_t count = in.I32();
  CheckCount(count, kBackStitchRecordSize, in);
  p.BackStitches.Resize(count);
  for (BackStitch& b : p.BackStitches) {
    b.X1 = HalfCells(in.F32());
    b.X2 = HalfCells(in.F32());
    b.Y1 = HalfCells(in.F32());
    b.Y2 = HalfCells(in.F32());
    // PaletteIndex throws outside 0..255, so the result can index the palette on the next line. It
    // may still exceed the file's colour count, which is read later.
    b.ColorIndex = PaletteIndex(in.I16());
    p.Palette[b.ColorIndex].UsageFlags |= kUsedByBackStitches;
    file.UpdateReadProgress();
  }
}

// The size of a block kind in quarter cells, across and down.
struct QuarterSize {
  int Across;
  int Down;
};
// Indexed by the kind minus kKindQuarter, so the order must follow UrsaStitchKind: kKindFull is 5,
// entry 3, two quarters each way.
constexpr QuarterSize kBlockSizes[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 2}, {2, 3}, {3, 3}};

// The first quarter column (or row) of a block at x: two per whole cell,
// one more for any fraction.
std::int64_t FirstQuarter(float x) {
  // Rejecting NaN, infinities and huge values first keeps the integer cast below well defined.
  if (!std::isfinite(x) || std::fabs(x) > 1e6f) throw FieldError("position out of range");
  const double whole = std::floor(static_cast<double>(x));
  // 3.0 gives 6, while 3.5 and 3.25 both give 7. -0.5 gives -1, which PlaceBlock rejects.
  return static_cast<std::int64_t>(whole) * 2 + (whole != x ? 1 : 0);
}

// Writes the colour into every quarter of the block; a block that leaves
// the grid fails the read.
void PlaceBlock(StitchGrid& grid, float x, float y, std::int16_t kind, std::uint8_t color) {
  // The caller must pass a kind from kKindQuarter to kKindLarge, as the table has no other
  // entries.
  const QuarterSize size = kBlockSizes[kind - kKindQuarter];
  const std::int64_t qx = FirstQuarter(x);
  const std::int64_t qy = FirstQuarter(y);
  // The whole block is checked before the first write, so a rejected block changes no cell. Ending
  // exactly on the last quarter is allowed.
  if (qx < 0 || qy < 0 || qx + size.Across > 2 * std::int64_t{grid.Width()} ||
      qy + size.Down > 2 * std::int64_t{grid.Height()})
    throw FieldError("stitch block outside the grid");
  for (std::int64_t j = qy; j < qy + size.Down; ++j) {
    for (std::int64_t i = qx; i < qx + size.Across; ++i) {
      // Grid cells count from 1 and hold two quarters each way. A full stitch at x 2.5, y 1 covers
      // quarter columns 5 and 6 and rows 2 and 3: the right half of cell 3 and the left half of
      // cell 4, both in row 2.
      StitchCell& cell = grid.At(static_cast<int>(i / 2 + 1), static_cast<int>(j / 2 + 1));
      std::uint8_t* quarters[] = {&cell.TopLeft, &cell.TopRight, &cell.BottomLeft, &cell.BottomRight};
      *quarters[2 * (j % 2) + (i % 2)] = color;
    }
  }
}

// Knots and beads go to their own lists at half-cell positions; kinds 2 to 8 are painted into the
// grid, which must be allocated by then. Another kind is passed over after its 12 bytes are read,
// so the next record still lines up.
void ReadStitchRecords(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::int32_t count = in.I32();
  CheckCount(count, kStitchRecordSize, in);
  for (std::int32_t n = 0; n < count; ++n) {
    const float x = in.F32();
    const float y = in.F32();
    const std::int16_t index = in.I16();
    const std::int16_t kind = in.I16();
    if (kind == kKindFrenchKnot || kind == kKindBead) {
      const PointStitch point{HalfCells(x), HalfCells(y), PaletteIndex(index), 0};
      (kind == kKindFrenchKnot ? p.FrenchKnots : p.Beads).Add(point);
      p.Palette[point.ColorIndex].UsageFlags |= kind == kKindFrenchKnot ? kUsedByKnots : kUsedByBeads;
    } else if (kind >= kKindQuarter && kind <= kKindLarge) {
      const std::uint8_t color = PaletteIndex(index);
      PlaceBlock(p.Grid, x, y, kind, color);
      p.Palette[color].UsageFlags |= kUsedByCells;
      // Replaces the 1 or 2 that ReadUrsaChartContent set from the version.
      p.LoadedFormatVariant = 3;
    }
    file.UpdateReadProgress();
  }
}

// Consumes exactly one record of 341 bytes: 4 + 2 + 4 + 4 for colour, symbol, skipped bytes and
// strands, 20 for brand and number, 50 for the name and a tail of 257.
void ReadColor(PatternModel& p, int index, ByteReader& in, bool version3, const UrsaSymbolMap& map) {
  PaletteEntry& e = p.Palette[static_cast<std::size_t>(index)];
  e.Rgb[0] = in.I32();
  e.SymbolCode = in.I16();
  in.Skip(4);
  const std::int32_t strands = in.I32();
  if (strands < 0 || strands > 255) throw FieldError("strand count outside 0..255");
  // The file has one strand count per colour, so every kind of stitch gets it.
  e.StrandsByKind.fill(static_cast<std::uint8_t>(strands));
  // Blanc and Ecru may fill the brand and number fields alone.
  const std::string whole = TrimNuls(in.Text(kBrandFieldLength + kNumberFieldLength), true);
  if (whole == "Blanc" || whole == "Ecru") {
    e.BrandCode[0] = "DMC";
    e.FlossNumber[0] = whole;
  } else {
    // Steps back over the 20 bytes just read so that they can be read again as 6 of brand and 14
    // of number.
    in.Skip(-(kBrandFieldLength + kNumberFieldLength));
    std::string brand = in.Text(kBrandFieldLength);
    // For a field of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    brand.erase(brand.find_last_not_of(' ') + 1);
    e.BrandCode[0] = brand;
    e.FlossNumber[0] = TrimNuls(in.Text(kNumberFieldLength), true);
  }
  e.FlossName[0] = TrimNuls(in.Text(kNameFieldLength), true);
  in.Skip(kPaletteRecordTail);
  NormalizeUrsaFloss(p, index, version3, map);
}

void ReadPalette(PatternModel& p, PatternFile& file, bool version3, const UrsaSymbolMap& map) {
  ByteReader& in = file.Reader();
  in.Skip(4);
  const std::int16_t count = in.I16();
  if (count < 0 || count > PatternModel::kMaxColors) throw FieldError("colour count outside 0..255");
  p.ColorCount = count;
  const int bound = version3 ? count : kFixedPaletteBound;
  // The extra record is the fabric's, entry 0. An older file therefore needs 100 x 341 = 34100
  // bytes, a 3.00 file with 10 colours 11 x 341 = 3751.
  CheckCount(bound + 1, kPaletteRecordSize, in);
  p.Palette[0].Rgb[0] = in.I32();
  in.Skip(kFabricRecordRest);
  file.UpdateReadProgress();
  for (int i = 1; i <= bound; ++i) {
    if (i <= count) {
      ReadColor(p, i, in, version3, map);
    } else {
      // Unused records still take up space in the older versions; without the skip the grid would
      // be read from the wrong place.
      in.Skip(kPaletteRecordSize);
    }
    file.UpdateReadProgress();
  }
  // A count beyond the 100 records of the older versions: the rest are
  // empty.
  for (int i = bound + 1; i <= count; ++i) NormalizeUrsaFloss(p, i, version3, map);
}

}  // namespace

bool ReadUrsaChartContent(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  in.Skip(4);
  const std::string identification = in.Text(kIdentificationLength);
  if (identification != kUrsaIdentification && identification != kStudioIdentification) return false;
  const std::int32_t version = in.I32();
  // Stored as hundredths: 150 becomes 1.5. 200 and 300 become exactly 2 and 3, so the equality
  // tests below are sound.
  p.FileVersionReal = static_cast<float>(version / 100.0);
  p.FileVersionText = VersionText(p.FileVersionReal);
  if (file.ScanOnly()) return true;
  // A later or unknown version is recognised but not read.
  if (!IsBetween(p.FileVersionReal, 1.0f, 3.0f)) return true;
  const bool version3 = p.FileVersionReal == 3.0f;
  p.LoadedFormatVariant = version3 ? 2 : 1;

  // The texts come before the size: a size-only read passes over them
  // undecoded.
  const bool size_only = file.SizeOnly();
  if (size_only) {
    in.Skip(kNotesLength);
  } else {
    p.PatternNotes = ReadNotes(in);
  }
  if (p.FileVersionReal == 2.0f) {
    in.Skip(kVersion2BlockLength);
  } else if (version3) {
    in.Skip(kVersion3SkippedLength + kVersion3ReservedLength);
    if (size_only) {
      in.Skip(kCopyrightLength);
    } else {
      p.PatternCopyright = ReplaceAll("\r", " ", TrimNuls(in.Text(kCopyrightLength), true));
    }
  }
  const float fabric_count = in.F32();
  p.FabricCountX = p.FabricCountY = RoundedInt16(fabric_count);
  p.PatternWidth = in.I16();
  p.PatternHeight = in.I16();
  if (size_only) return true;

  in.Skip(4);
  ReadBackStitches(p, file);
  // Must precede ReadStitchRecords, which writes blocks straight into the grid.
  if (!p.Grid.Allocate(p.PatternWidth, p.PatternHeight)) return false;
  ReadStitchRecords(p, file);
  const UrsaSymbolMap map = version3 ? LoadUrsaSymbolMap() : UrsaSymbolMap();
  ReadPalette(p, file, version3, map);

  UrsaColorUse use{};
  if (version3) {
    ReadUrsaRowRecords(p, file, use);
  } else {
    ReadUrsaFixedColumns(p, file, use);
  }
  // The colours gathered from the grid are applied before RaiseUrsaColorCount looks for the
  // highest used entry.
  ApplyUrsaColorUse(p, use);
  RaiseUrsaColorCount(p, version3, map);
  return IsPatternSizeValid(p);
}

bool ReadUrsaChart(PatternModel& pattern) { return ReadPatternFile(pattern, ReadUrsaChartContent); }
