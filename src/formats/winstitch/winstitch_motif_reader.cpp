/*
 * Reads a motif, a text file with one value per line, in fixed order: identification, size, cells,
 * points, back stitches and palette. Nothing marks where a section starts, so each loop must take
 * exactly the lines of its records or all later values shift. As in charts, stitches mark their
 * colours before the palette is read, and the colour count is raised last. V1 and V2 share this
 * layout and differ in the symbol numbering.
 */
#include "formats/winstitch/winstitch_motif_reader.h"

#include <string>

#include "base/binary_fields.h"
#include "base/numbers.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "formats/winstitch/winstitch_cells.h"
#include "formats/winstitch/winstitch_fields.h"
#include "formats/winstitch/winstitch_floss.h"
#include "formats/winstitch/winstitch_format.h"
#include "model/record_limits.h"

namespace {

using namespace winstitch;

// Every value is a line; a line without a number counts as 0.
double Number(ByteReader& in) { return NumberAtStart(ReadTextLine(in)); }

// A count of records of `lines` lines each: every line takes at least one
// byte, so a count beyond the bytes left fails before anything is read.
void CheckMotifCount(std::int64_t count, int lines, const ByteReader& in) {
  // The count arrives as 64 bits, so the product cannot overflow: 100 cells of 5 lines need at
  // least 500 bytes.
  if (count < 0 || count * lines > in.Remaining()) throw FieldError("count beyond the data");
  CheckRecordCount(count);
}

std::string WithoutQuotes(const std::string& line) { return ReplaceAll("\"", "", line); }

// Each cell is five lines: column, row, two colour values and a type. The colours met are gathered
// in `use` for ApplyUrsaColorUse.
void ReadCells(PatternModel& p, PatternFile& file, UrsaColorUse& use) {
  ByteReader& in = file.Reader();
  const std::int32_t count = RoundedInt32(Number(in));
  CheckMotifCount(count, 5, in);
  StitchGrid& grid = p.Grid;
  for (std::int32_t n = 0; n < count; ++n) {
    // The file counts cells from 0 and the grid from 1, so 0 becomes 1. -1 becomes the hidden
    // column 0, and -2 is rejected below.
    const int x = RoundedInt32(Number(in) + 1);
    const int y = RoundedInt32(Number(in) + 1);
    UrsaCellCode code;
    code.A = RoundedInt32(Number(in));
    code.B = RoundedInt32(Number(in));
    const double type = Number(in);
    // Compared as a double before the cast, so 2.5 or a huge number becomes -1 rather than a
    // truncated or undefined value.
    code.Type = type == 0 || type == 1 || type == 2 ? static_cast<std::int64_t>(type) : -1;
    if (x < 0 || y < 0 || x > grid.Width() || y > grid.Height()) throw FieldError("cell outside the grid");
    // Column and row 0 exist in the file's numbering but are never shown:
    // the colours count as used, nothing is placed.
    StitchCell hidden;
    // The choice keeps At from being called with column or row 0; the code is still decoded, into
    // a cell that is thrown away.
    DecodeUrsaCellCode(code, x == 0 || y == 0 ? hidden : grid.At(x, y), use);
    file.UpdateReadProgress();
  }
}

void ReadPoints(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::int16_t count = RoundedInt16(Number(in));
  // A negative count is taken as an empty list here, and the loop does not run. For cells and back
  // stitches it throws.
  CheckMotifCount(count < 0 ? 0 : count, 4, in);
  for (int n = 0; n < count; ++n) {
    PointStitch point;
    point.X = HalfCells(Number(in));
    point.Y = HalfCells(Number(in));
    point.ColorIndex = PaletteIndex(RoundedInt32(Number(in)));
    // Only the exact text #TRUE# makes a bead; any other line makes a knot.
    const bool bead = ReadTextLine(in) == kMotifTrue;
    (bead ? p.Beads : p.FrenchKnots).Add(point);
    p.Palette[point.ColorIndex].UsageFlags |= bead ? kUsedByBeads : kUsedByKnots;
    file.UpdateReadProgress();
  }
}

// Here each end is stored as an x, y pair, unlike the chart's record with both x values first.
void ReadMotifBackStitches(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::int16_t count = RoundedInt16(Number(in));
  CheckMotifCount(count, 5, in);
  p.BackStitches.Resize(count);
  for (BackStitch& b : p.BackStitches) {
    b.X1 = HalfCells(Number(in));
    b.Y1 = HalfCells(Number(in));
    b.X2 = HalfCells(Number(in));
    b.Y2 = HalfCells(Number(in));
    b.ColorIndex = PaletteIndex(RoundedInt32(Number(in)));
    p.Palette[b.ColorIndex].UsageFlags |= kUsedByBackStitches;
    file.UpdateReadProgress();
  }
}

// Each colour is four lines: name, brand with number, colour value and a usage mark.
// NormalizeUrsaFloss comes after them because it works on the brand and number just set.
void ReadMotifPalette(PatternModel& p, PatternFile& file, bool version3, const UrsaSymbolMap& map) {
  ByteReader& in = file.Reader();
  const std::int32_t count = RoundedInt32(Number(in));
  if (count < 0 || count > PatternModel::kMaxColors) throw FieldError("colour count outside 0..255");
  CheckMotifCount(count, 4, in);
  p.ColorCount = static_cast<std::int16_t>(count);
  for (int i = 1; i <= count; ++i) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    e.FlossName[0] = WithoutQuotes(ReadTextLine(in));
    // "DMC 310": the brand code before the first blank, the number after
    // it; a number alone has no brand.
    const std::string brand_line = WithoutQuotes(ReadTextLine(in));
    const std::size_t blank = brand_line.find(' ');
    // "310" alone clears the brand, so none from before remains in the entry.
    if (blank == std::string::npos) {
      e.BrandCode[0].clear();
      e.FlossNumber[0] = brand_line;
    } else {
      e.BrandCode[0] = brand_line.substr(0, blank);
      // Skips a run of blanks, so "DMC  310" still gives "310"; a brand followed by blanks alone
      // gives an empty number.
      const std::size_t number = brand_line.find_first_not_of(' ', blank);
      e.FlossNumber[0] = number == std::string::npos ? std::string() : brand_line.substr(number);
    }
    e.Rgb[0] = RoundedInt32(Number(in));
    // The four lines hold no strand counts, so each colour takes those of entry 0.
    e.StrandsByKind = p.Palette[0].StrandsByKind;
    // The line must still be read, or the next colour would start one line early.
    ReadTextLine(in);  // whether the colour is used: known from the stitches
    NormalizeUrsaFloss(p, i, version3, map);
    file.UpdateReadProgress();
  }
}

}  // namespace

bool ReadUrsaMotifContent(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::string first = ReadTextLine(in);
  int version = 0;
  // The first line must match in full, quotes included; anything else is left as not a motif.
  if (first == QuoteText(kMotifV1Identification, false)) {
    version = kMotifV1;
  } else if (first == QuoteText(kMotifV2Identification, false)) {
    version = kMotifV2;
  } else {
    return false;
  }
  p.FileVersionReal = static_cast<float>(version);
  // A scan stops with only the version set, and a size-only read stops below once width and height
  // are known.
  if (file.ScanOnly()) return true;
  p.LoadedFormatVariant = static_cast<std::int16_t>(version);
  p.PatternWidth = RoundedInt16(Number(in));
  p.PatternHeight = RoundedInt16(Number(in));
  if (file.SizeOnly()) return true;
  // ReadCells checks positions against the grid and writes into it, so the grid must have its size
  // first.
  if (!p.Grid.Allocate(p.PatternWidth, p.PatternHeight)) return false;

  UrsaColorUse use{};
  ReadCells(p, file, use);
  ReadPoints(p, file);
  ReadMotifBackStitches(p, file);
  const bool version3 = version == kMotifV2;
  const UrsaSymbolMap map = version3 ? LoadUrsaSymbolMap() : UrsaSymbolMap();
  ReadMotifPalette(p, file, version3, map);
  // Must come before RaiseUrsaColorCount, which picks the highest entry with a usage flag.
  ApplyUrsaColorUse(p, use);
  RaiseUrsaColorCount(p, version3, map);
  return IsPatternSizeValid(p);
}

bool ReadUrsaMotif(PatternModel& pattern) { return ReadPatternFile(pattern, ReadUrsaMotifContent); }
