/*
 * Decodes a chart file from front to back into a PatternModel, and tells packages apart by their
 * first bytes. The section readers share one ByteReader, and each leaves it where the next section
 * starts, so their order in ReadXSProContent follows the file's layout. The palette is read before
 * the grid, which may then raise ColorCount beyond the last named thread. Data that breaks a bound
 * ends the read with a FieldError, while an unsupported header or an invalid size gives false.
 */
#include "formats/crossstitchpro/xspro_reader.h"

#include <algorithm>
#include <array>

#include "base/text_fields.h"
#include "formats/crossstitchpro/xspro_fields.h"
#include "formats/crossstitchpro/xspro_format.h"
#include "model/main_state.h"
#include "model/record_limits.h"

namespace {

using namespace xspro;

// Counts come from the file: each is checked against the bytes left before
// anything is allocated for it.
void CheckCount(std::int64_t count, std::int64_t min_record_size, const ByteReader& in) {
  // A count of 1000 at 9 bytes each needs 9000 bytes left; a count of 0 passes.
  if (count < 0 || count * min_record_size > in.Remaining()) throw FieldError("count beyond the data");
  CheckRecordCount(count);
}

// A size or coordinate must fit its 16-bit field.
std::int16_t Int16Of(std::int64_t value) {
  if (value < INT16_MIN || value > INT16_MAX) throw FieldError("value beyond 16 bits");
  return static_cast<std::int16_t>(value);
}

// The preview, w x h Longs, is passed over; its size is checked in 64 bits.
void SkipPreview(ByteReader& in) {
  const std::int64_t w = in.I32();
  const std::int64_t h = in.I32();
  // Dividing the bytes left, instead of multiplying w by h, keeps a huge size from overflowing,
  // and the test of w avoids a division by zero. A 100 x 100 preview passes with 40000 or more
  // bytes left.
  if (w < 0 || h < 0 || (w != 0 && h > in.Remaining() / 4 / w)) throw FieldError("preview beyond the data");
  in.Skip(4 * w * h);
}

bool IsUnusedName(std::string_view text) {
  return std::ranges::find(kUnusedNames, text) != std::end(kUnusedNames);
}

// The colours of entries 0..219, then the names of 1..219; ColorCount is the
// last entry named.
void ReadPalette(PatternModel& p, PatternFile& file, bool adjusted) {
  ByteReader& in = file.Reader();
  for (int i = 0; i <= kThreads; ++i) p.Palette[static_cast<std::size_t>(i)].Rgb[0] = in.I32();
  int last_used = 0;
  for (int i = 1; i <= kThreads; ++i) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    const std::string text = TrimNuls(in.Text(kNameTextSize), true);
    // Name records have a fixed size, so the rest is skipped for unused names too; otherwise the
    // next name would start inside this one.
    in.Skip(kNameRecordSize - kNameTextSize);
    if (!IsUnusedName(text)) {
      // The highest named index wins: names at 1, 2 and 5 give 5, and the unused entries between
      // them stay in the range.
      last_used = i;
      const std::size_t blank = text.find(' ');
      // Only the first blank splits: "12 Pale Blue" gives the number 12 and the name "Pale Blue".
      // Without a blank, the whole text becomes the number.
      e.FlossNumber[0] = text.substr(0, blank);
      e.FlossName[0] = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    }
    file.UpdateReadProgress();
  }
  // Unused entries are completed too, as ReadGrid can still bring one into use.
  for (int i = 1; i <= kThreads; ++i) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    e.StrandsByKind = p.Palette[0].StrandsByKind;
    CompleteXSProFlossEntry(e, i);
  }
  p.ColorCount = static_cast<std::int16_t>(last_used);
  if (adjusted) {
    for (int i = 0; i <= p.ColorCount; ++i) {
      Color& rgb = p.Palette[static_cast<std::size_t>(i)].Rgb[0];
      rgb = AdjustXSProColor(rgb);
    }
  }
}

// Row by row; each colour met is used by cells and raises ColorCount.
void ReadGrid(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  // A cell takes at least one byte, so 200 x 150 cells need 30000 bytes left.
  CheckCount(std::int64_t{p.PatternWidth} * std::max<int>(p.PatternHeight, 0), 1, in);
  if (!p.Grid.Allocate(p.PatternWidth, p.PatternHeight)) throw FieldError("chart size out of range");
  std::array<bool, 256> used{};
  for (int y = 1; y <= p.PatternHeight; ++y) {
    // Cells are decoded from a view while the reader stands still; after the row it skips what the
    // view has lost. Three records of 1 byte and one of 3 move it by 6.
    std::string_view rest = in.Rest();
    const std::size_t before = rest.size();
    StitchCell* row = p.Grid.Row(y).data();
    for (int x = 0; x < p.PatternWidth; ++x) {
      StitchCell& cell = row[x];
      rest.remove_prefix(static_cast<std::size_t>(DecodeXSProCell(rest, cell)));
      used[cell.TopLeft] = used[cell.TopRight] = used[cell.BottomLeft] = used[cell.BottomRight] = true;
    }
    in.Skip(static_cast<std::int64_t>(before - rest.size()));
    file.UpdateReadProgress();
  }
  // Index 0 means no stitch and is left out. If the names end at 30 and a cell uses 35, ColorCount
  // becomes 35.
  for (std::size_t i = 1; i < used.size(); ++i) {
    if (!used[i]) continue;
    p.Palette[i].UsageFlags |= kUsedByCells;
    p.ColorCount = std::max(p.ColorCount, static_cast<std::int16_t>(i));
  }
}

void ReadBackStitches(PatternModel& p, PatternFile& file, bool v133) {
  ByteReader& in = file.Reader();
  const std::int32_t count = in.I32();
  // The shortest record is four 16-bit coordinates and one byte, 9 in all, or 10 with the extra
  // byte of version 1.33. The half-cell form adds a colour byte, so this is a lower bound.
  CheckCount(count, v133 ? 10 : 9, in);
  p.BackStitches.Resize(count);
  for (BackStitch& b : p.BackStitches) {
    std::int64_t x1 = in.I16(), y1 = in.I16(), x2 = in.I16(), y2 = in.I16();
    const std::uint8_t m = in.U8();
    if (v133) in.Skip(1);
    // With this marker the points are already in half cells and the colour has a byte of its own.
    if (m == kHalfCellStitch) {
      b.ColorIndex = in.U8();
    } else {
      // m is the colour and the points are cell corners.
      b.ColorIndex = m;
      // Corner (3, 4) becomes (6, 8) in half cells. A corner at 20000 doubles to 40000, which
      // Int16Of refuses.
      x1 *= 2;
      y1 *= 2;
      x2 *= 2;
      y2 *= 2;
    }
    b.X1 = Int16Of(x1);
    b.Y1 = Int16Of(y1);
    b.X2 = Int16Of(x2);
    b.Y2 = Int16Of(y2);
    p.Palette[b.ColorIndex].UsageFlags |= kUsedByBackStitches;
    file.UpdateReadProgress();
  }
}

// Knots and beads; other objects are passed over.
void ReadObjects(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::int32_t count = in.I32();
  CheckCount(count, kObjectRecordSize, in);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t kind = in.U8();
    const std::int64_t x = in.I32();
    const std::int64_t y = in.I32();
    in.Skip(8);
    const std::uint8_t color = in.U8();
    const auto* knot = std::ranges::find(kKnotKinds, kind);
    const auto* bead = std::ranges::find(kBeadKinds, kind);
    const bool is_knot = knot != std::end(kKnotKinds);
    if (is_knot || bead != std::end(kBeadKinds)) {
      // The position in the list is the point of the cell: corner, right,
      // lower, lower right.
      const auto corner = is_knot ? knot - std::begin(kKnotKinds) : bead - std::begin(kBeadKinds);
      // Bit 0 of the list position is the right half, bit 1 the lower half: the third kind of a
      // list at cell (5, 7) gives the point (10, 15).
      const PointStitch point{Int16Of(2 * x + (corner & 1)), Int16Of(2 * y + (corner >> 1)), color, 0};
      if (is_knot) {
        p.FrenchKnots.Add(point);
        p.Palette[color].UsageFlags |= kUsedByKnots;
      } else {
        p.Beads.Add(point);
        p.Palette[color].UsageFlags |= kUsedByBeads;
      }
    }
    file.UpdateReadProgress();
  }
}

// Each line is appended to the notes with CR LF.
void ReadNotes(PatternModel& p, ByteReader& in) {
  const std::int32_t count = in.I32();
  CheckCount(count, 1, in);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t length = in.U8();
    p.PatternNotes += in.Text(length);
    p.PatternNotes += "\r\n";
  }
}

}  // namespace

bool IsXSProPlatinumPackage(PatternModel& pattern) {
  const bool package = ReadPatternFile(pattern, IsXSProPlatinumPackageContent);
  if (MainState().ScanOnlyMode || pattern.ScanOnlyRead) pattern.FileVersionText = "?";
  return package;
}

bool IsXSProPlatinumPackageContent(PatternModel& pattern, PatternFile& file) {
  if (file.ScanOnly()) pattern.FileVersionText = "?";
  // Rest leaves the read position alone, and a file shorter than either mark simply does not
  // match.
  const std::string_view start = file.Reader().Rest();
  return start.starts_with("PK") || start.starts_with("XSPPLAT");
}

bool ReadXSProFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadXSProContent); }

bool ReadXSProContent(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::uint8_t version = in.U8();
  p.FileVersionReal = static_cast<float>(version * 0.01);
  const std::uint32_t mark = in.U32();
  p.FileVersionNumber = static_cast<std::int32_t>(mark);
  const std::uint8_t build = in.U8();
  p.FileVersionText = XSProVersionText(version, build);
  const bool supported = IsXSProVersionSupported(p.FileVersionText);
  if (file.ScanOnly()) return supported;
  // Files with the mark 0 are read whatever their version.
  if (mark != 0 && !(IsXSProFormatMark(mark) && supported)) return false;
  const bool adjusted = XSProColorsAdjusted(version, mark);
  const bool v133 = version == kVersion133;

  p.LoadedFormatVariant = 1;
  in.Skip(kAfterBuild);
  SkipPreview(in);
  in.Skip(kBeforeSize);
  p.PatternWidth = Int16Of(in.I32());
  p.PatternHeight = Int16Of(in.I32());
  if (file.SizeOnly()) return supported;

  in.Skip(kBeforeColors);
  ReadPalette(p, file, adjusted);
  // Only version 1.33 has this block; without the skip the grid would be decoded from inside it.
  if (v133) in.Skip(kBlockOf133);
  ReadGrid(p, file);
  ReadBackStitches(p, file, v133);
  ReadObjects(p, file);
  if (v133) in.Skip(kAfterObjectsOf133);
  in.Skip(kBeforeNotes);
  ReadNotes(p, in);
  return IsPatternSizeValid(p);
}
