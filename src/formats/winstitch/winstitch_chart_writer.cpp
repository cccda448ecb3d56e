#include "formats/winstitch/winstitch_chart_writer.h"

#include <cstring>

#include "base/byte_writer.h"
#include "base/value_helpers.h"
#include "formats/notes_preamble.h"
#include "formats/winstitch/winstitch_cells.h"
#include "formats/winstitch/winstitch_floss.h"
#include "formats/winstitch/winstitch_format.h"
#include "formats/winstitch/winstitch_output.h"
#include "model/color_arithmetic.h"

namespace {

using namespace winstitch;

constexpr WinStitchPreviewBox kPreview100{2250, 2925};
constexpr WinStitchPreviewBox kPreview300{3000, 3000};
constexpr int kCopyrightLead = 100;  // blanks before the copyright
// With the 4 + 2 + 4 bytes written before them, these zeros make the fabric record 341 bytes, the
// size of a colour record.
constexpr int kFabricRecordZeros = 331;
constexpr std::uint8_t kMostStrands100 = 3;
constexpr std::uint8_t kMostStrands300 = 6;

// The preamble and the notes, each line ended by a single CR, in exactly
// 512 bytes.
std::string NotesField(const PatternModel& p) {
  const std::string text =
      NotesPreambleProductLine() + "\r\n" + NotesPreambleSourceLine(p) + "\r\n" + p.PatternNotes;
  // The line ends are shortened before the text is fitted, since each replacement drops a byte and
  // would leave the field short of 512. The two preamble lines use up part of the room for the
  // notes.
  return FixedField(ReplaceAll("\r\n", "\r", text), kNotesLength, ' ');
}

// A shade of the fabric colour that stands out from it.
Color GridColor(Color fabric) {
  // Where black is the better contrast the fabric is light, so the shade goes darker; otherwise it
  // goes lighter.
  return TintColor(fabric, ContrastBlackOrWhite(fabric) == kBlack ? kTintMuchDarker : kTintMuchLighter);
}

// The inverse of HalfCells: 7 becomes 3.5, and a float holds every such value exactly.
float Cells(std::int16_t half_cells) { return static_cast<float>(half_cells) / 2; }

void PutColor(ByteWriter& out, const PaletteEntry& e, bool version3, const UrsaSymbolMap& map) {
  std::int16_t symbol = e.SymbolCode;
  if (version3) {
    // Checked here because the code indexes the 256 entries of FileSymbol.
    if (symbol < 0 || symbol > 255) throw FieldError("symbol code outside 0..255");
    symbol = map.FileSymbol[static_cast<std::size_t>(symbol)];
  }
  const std::uint8_t most = version3 ? kMostStrands300 : kMostStrands100;
  out.I32(e.Rgb[0]).I16(symbol).I32(e.Rgb[0]);
  // At least one strand is written: 0 becomes 1, and 5 becomes 3 in version 1.00 but stays 5 in
  // 3.00.
  out.I32(ClampValue<std::uint8_t>(e.StrandsByKind[kStrandsFull], 1, most));
  // The brand is padded with blanks, the number and name with NULs, matching what the reader
  // strips from each.
  out.Bytes(FixedField(e.BrandCode[0], kBrandFieldLength, ' '));
  out.Bytes(FixedField(e.FlossNumber[0], kNumberFieldLength, '\0'));
  out.Bytes(FixedField(e.FlossName[0], kNameFieldLength, '\0'));
  out.Bytes(std::string(kPaletteRecordTail, '\0'));
}

}  // namespace

std::string EncodeWinStitchChart(const PatternModel& p, int version) {
  if (version != kChartVersion100 && version != kChartVersion300) throw FieldError("unknown chart version");
  const bool version3 = version == kChartVersion300;
  // The limit for 1.00 also keeps the count of empty records below from going negative.
  if (p.ColorCount < 0 || p.ColorCount > (version3 ? PatternModel::kMaxColors : kFixedPaletteBound))
    throw FieldError("more colours than the palette holds");
  const std::int16_t flags = UrsaClassifyFlags();
  std::string bytes;
  ByteWriter out(bytes);
  out.I32(0);  // the offset of the palette block, patched below
  out.Bytes(version3 ? kUrsaIdentification : kStudioIdentification);
  out.I32(version3 ? kVersion300 : kVersion100);
  out.Bytes(NotesField(p));
  if (version3) {
    out.Bytes(std::string(kCopyrightLead, ' '));
    out.Bytes(FixedField(p.PatternCopyright, kCopyrightLength, '\0'));
  }
  out.F32(p.FabricCountX).I16(p.PatternWidth).I16(p.PatternHeight);
  out.I32(GridColor(p.Palette[0].Rgb[0]));

  out.I32(p.BackStitchCount());
  for (const BackStitch& b : p.BackStitches)
    out.F32(Cells(b.X1)).F32(Cells(b.X2)).F32(Cells(b.Y1)).F32(Cells(b.Y2)).I16(b.ColorIndex);
  // Only knots and beads become stitch records; the cells follow in the grid after the palette.
  out.I32(p.KnotCount() + p.BeadCount());
  for (const PointStitch& k : p.FrenchKnots) out.F32(Cells(k.X)).F32(Cells(k.Y)).I16(k.ColorIndex).I16(kKindFrenchKnot);
  for (const PointStitch& b : p.Beads) out.F32(Cells(b.X)).F32(Cells(b.Y)).I16(b.ColorIndex).I16(kKindBead);

  // Taken just before the reserved Long. A 1.00 chart with no back stitches, knots or beads gives
  // 561.
  const auto palette_offset = static_cast<std::uint32_t>(bytes.size());
  out.I32(kReservedValue).I16(p.ColorCount);
  const Color fabric = p.Palette[0].Rgb[0];
  out.I32(fabric).I16(0).I32(fabric).Bytes(std::string(kFabricRecordZeros, '\0'));
  const UrsaSymbolMap map = version3 ? LoadUrsaSymbolMap() : UrsaSymbolMap();
  for (int i = 1; i <= p.ColorCount; ++i) PutColor(out, p.Palette[static_cast<std::size_t>(i)], version3, map);
  if (!version3) {
    // Fills up to record 99, where the reader expects the columns to start: 20 colours leave 79 x
    // 341 = 26939 zero bytes.
    const std::size_t empty = std::size_t(kFixedPaletteBound - p.ColorCount) * kPaletteRecordSize;
    out.Bytes(std::string(empty, '\0'));
    AppendUrsaFixedColumns(p, flags, bytes);
  } else {
    AppendUrsaRowRecords(p, flags, bytes);
  }
  // Low byte first: 561 is 0x231 and is stored as 31 02 00 00.
  for (int i = 0; i < 4; ++i) bytes[std::size_t(i)] = static_cast<char>(palette_offset >> (8 * i));
  return bytes;
}

void WriteWinStitchChart(const PatternModel& pattern, const std::string& path, int version) {
  WriteWinStitchFile(
      pattern, path, [&] { return EncodeWinStitchChart(pattern, version); },
      version == kChartVersion300 ? kPreview300 : kPreview100);
}
