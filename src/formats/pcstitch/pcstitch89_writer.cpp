#include "formats/pcstitch/pcstitch89_writer.h"

#include <algorithm>
#include <array>

#include "base/binary_fields.h"
#include "base/field_error.h"
#include "formats/pcstitch/pcstitch_export.h"
#include "formats/pcstitch/pcstitch_write_fields.h"
#include "model/cell_classification.h"
#include "model/color_arithmetic.h"
#include "services/settings.h"

using pcstitch::CellPoint;
using pcstitch::PointOfHalfCells;
using pcstitch::StyleCode;

namespace {

// Model line styles 0..6 and knot styles 0..5.
constexpr std::array<std::int32_t, 7> kPCStitch89LineStyles = {1, 2, 5, 2, 4, 3, 6};
constexpr std::array<std::int32_t, 6> kKnotCodes = {0, 1, 4, 2, 3, 5};
// The first value of the nine blocks of a colour record.
constexpr std::array<std::int32_t, 9> kBlockValues = {100, 100, 100, 60, 60, 60, 60, 80, 60};
constexpr std::int32_t kBackStitchTail = 17;

struct Version {
  std::string_view head;
  std::int32_t number;
  std::string_view palette_head;
  std::int32_t palette_kind;
};
constexpr Version kVersion8 = {"PCStitch 8 Pattern File", 80308, "PCStitch 8a Floss Palette", 2};
constexpr Version kVersion9 = {"PCStitch 9 Pattern File", 90001, "PCStitch 09 Floss Palette", 3};

void PutText32(ByteWriter& out, std::string_view text) { PutPrefixedString(out, text, 3); }

// Colours go out packed (0xBBGGRRFF).
void PutPacked(ByteWriter& out, Color c) { out.U32(PackPCStitchColor(c)); }

void PutBlock(ByteWriter& out, std::string_view bytes) {
  out.I32(static_cast<std::int32_t>(bytes.size())).Bytes(bytes);
}

void PutTriple(ByteWriter& out, Color c) {
  out.I16(static_cast<std::int16_t>(RedOf(c))).I16(static_cast<std::int16_t>(GreenOf(c)));
  out.I16(static_cast<std::int16_t>(BlueOf(c)));
}

void PutPoint(ByteWriter& out, std::int16_t x, std::int16_t y) {
  const CellPoint point = PointOfHalfCells(x, y);
  out.I16(point.column).I16(point.row).I16(point.position);
}

// The layout counts palette entries from 0.
std::int32_t FileColour(std::uint8_t index) { return std::int32_t{index} - 1; }

// Fixed fields of version 9 between the logo and the palette.
void PutVersion9Block(ByteWriter& out) {
  for (std::int32_t v : {0, 4, 10, 4, 12, 1, 4, -1}) out.I32(v);
  PutText32(out, "<T> by <A>");
  out.I16(-1);
  PutText32(out, "Printed by PCStitch");
  out.I16(-1).I16(0).I32(2).I32(0);
  PutFillBytes(out, 6, 255);
  out.I32(2).I32(1);
  PutInt32Repeated(out, 4, 50);
  out.I32(20).I32(10).I32(25).I32(-1).I32(-1).I32(0).I32(-1);
}

void PutStrands(ByteWriter& out, const std::array<std::uint8_t, 7>& s) {
  for (StrandKind kind : {kStrandsFull, kStrandsHalf, kStrandsQuarter, kStrandsPetite, kStrandsThreeQuarter})
    out.I32(s[kind]);
}

void PutColour89(ByteWriter& out, const PaletteEntry& e, int index, int version) {
  PutText32(out, e.FlossNumber[0]);
  PutText32(out, e.FlossName[0]);
  PutPacked(out, e.Rgb[0]);
  out.I16(e.HasBlend() ? -1 : 0);
  PutText32(out, e.BrandCode[0]);
  PutText32(out, e.FlossNumber[0]);
  PutText32(out, e.BrandName[0]);
  out.I32(e.SourceFlag);
  PutText32(out, e.FlossName[0]);
  PutTriple(out, e.Rgb[0]);
  PutPacked(out, e.Rgb[0]);
  out.I16(0).I16(0).I16(0);
  if (e.HasBlend()) {
    out.I32(0);
    PutText32(out, e.BrandCode[1]);
    PutText32(out, e.FlossNumber[1]);
    out.I32(0).I32(0);
    PutText32(out, e.FlossName[1]);
    PutTriple(out, e.Rgb[1]);
    PutPacked(out, e.Rgb[1]);
    out.I16(0).I16(0).I16(0);
  }
  out.I32(0).I32(-1).I32(StyleCode(e.DefaultBackStitchStyle, kPCStitch89LineStyles, "line style"));
  out.I32(-1).I32(StyleCode(e.DefaultKnotStyle, kKnotCodes, "knot style")).I32(40).I16(8);
  PutText32(out, e.SymbolFont);
  out.I32(e.DisplaySymbolCode);
  for (int i = 1; i <= 9; ++i) {
    const bool first = i == 1;
    out.I32(kBlockValues[static_cast<std::size_t>(i - 1)]).I32(first ? 0 : -1).I32(first ? 255 : 0).I32(first ? 2 : -1);
    PutInt32Repeated(out, 4, 0);
    out.I32(-1).I16(-1).I32(i - 1).I32(i == 9 ? index - 1 : 0).I32(-1);
  }
  PutStrands(out, e.StrandsByKind);
  if (version == 9) {
    // Version 9 has the knot count where version 8 has two unused counts:
    // one field fewer, as the version 9 reader reads it.
    out.I32(e.StrandsByKind[kStrandsKnot]);
  } else {
    out.I32(-1).I32(-1);
  }
  out.I32(e.StrandsByKind[kStrandsBackStitch]);
  if (version == 9) out.I32(index);
  out.I32(0);
}

// The stitch type of a kind and the palette index of the quarter it names.
struct Part {
  std::int32_t type;
  std::uint8_t colour;
};

Part PartOf(std::int16_t kind, const StitchCell& c) {
  const std::uint8_t q[4] = {c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight};
  switch (kind) {
    case kCellFull: return {1, c.TopLeft};
    case kCellFullRising: return {1, c.TopRight};
    case kCellHalfFalling: return {60, c.TopLeft};
    case kCellHalfRising: return {61, c.TopRight};
    default: break;
  }
  if (kind >= kCellThreeQuarter012 && kind <= kCellThreeQuarter123) {
    // Quarters TL TR BL, TL TR BR, TL BL BR, TR BL BR: the colour of the first,
    // second, third and fourth quarter in turn.
    const int n = kind - kCellThreeQuarter012;
    return {31 + n, q[n]};
  }
  if (kind >= kCellQuarter0 && kind < kCellQuarter0 + 4) return {41 + kind - kCellQuarter0, q[kind - kCellQuarter0]};
  if (kind >= kCellPetite0 && kind < kCellPetite0 + 4) return {51 + kind - kCellPetite0, q[kind - kCellPetite0]};
  throw FieldError("a stitch the layout has no type for");
}

constexpr std::size_t kPartBytes = 18;

// The parts a run describes: the main stitch and the further parts, or
// for a mixed cell only the further ones; none for an empty cell.
int PartCount(const pcstitch::CellStitches& s) {
  if (s.kind == kCellEmpty) return 0;
  return s.kind == kCellMixed ? s.part_count : s.part_count + 1;
}

// A run: its cell count and the description of its cell, its parts placed
// at the run's first cell.
void PutRun(std::string& bytes, int x, int y, std::int32_t count, const StitchCell& cell,
            const pcstitch::CellStitches& s) {
  using pcstitch::PutLE16;
  using pcstitch::PutLE32;
  char run[8 + 5 * kPartBytes];
  char* at = PutLE32(run, count);
  if (s.kind == kCellEmpty) {
    at = PutLE32(at, -1);
  } else {
    at = PutLE32(at, PartCount(s));
    auto put = [&](std::int16_t part_kind) {
      const Part part = PartOf(part_kind, cell);
      at = PutLE16(PutLE16(PutLE16(at, static_cast<std::int16_t>(x)), static_cast<std::int16_t>(y)), -1);
      at = PutLE32(PutLE32(at, FileColour(part.colour)), part.type);
    };
    if (s.kind != kCellMixed) put(s.kind);
    for (int k = 0; k < s.part_count; ++k) put(s.parts[static_cast<std::size_t>(k)]);
  }
  bytes.append(run, static_cast<std::size_t>(at - run));
}

}  // namespace

std::int16_t PCStitch89CellFlags() {
  std::int16_t flags = 0;
  if (Setting().CvQuaPCS) flags |= kQuartersAsThreeQuarters;
  if (Setting().CvHlfPCS) flags |= kHalvesAsFull;
  return flags;
}

std::string EncodePCStitch89(const PatternModel& p, int version, std::string_view preview, std::string_view logo) {
  const Version& v = version == 9 ? kVersion9 : kVersion8;
  // The last colour record of version 9 carries the flag of a list after
  // the palette; without a record the reader would take it from the fields
  // that follow.
  if (version == 9 && p.ColorCount < 1) throw FieldError("a version 9 palette needs a colour");
  const std::int16_t flags = PCStitch89CellFlags();
  const PaletteEntry& fabric = p.Palette[0];
  const std::string notes = PCStitchNotesRtf(p);
  // The buffer is sized before it is filled: growing a large one copies it
  // again and again.
  pcstitch::CellStitchCache cache(flags);
  std::size_t grid = 0;
  pcstitch::ForEachCellRun(p, [&](int, int, std::int32_t, const StitchCell& cell) {
    grid += 8 + static_cast<std::size_t>(PartCount(cache.Classify(cell))) * kPartBytes;
  });
  std::size_t texts = notes.size();
  for (const std::string* text : {&p.FabricName, &p.PatternKeywords, &p.PatternWebPage, &p.PatternCopyright,
                                  &p.PatternAuthor, &p.PatternTitle, &p.PatternCompany})
    texts += text->size();
  std::string bytes;
  bytes.reserve(2048 + texts + preview.size() + logo.size() + static_cast<std::size_t>(p.ColorCount) * 800 + grid +
                static_cast<std::size_t>(p.BackStitchCount()) * 24 + static_cast<std::size_t>(p.KnotCount()) * 18 +
                static_cast<std::size_t>(p.BeadCount()) * 14);
  ByteWriter out(bytes);
  out.Bytes(v.head).I32(0).I32(0).I32(0).I16(0).I16(0).I16(0).I32(0);
  out.I32(v.number).I32(2).I32(p.PatternHeight).I32(p.PatternWidth).I32(p.FabricCountX).I32(p.FabricCountY);
  PutText32(out, p.FabricName);
  PutText32(out, notes);
  for (const std::string* text : {&p.PatternKeywords, &p.PatternWebPage, &p.PatternCopyright, &p.PatternAuthor,
                                  &p.PatternTitle})
    PutText32(out, *text);
  if (version == 9) {
    PutText32(out, p.PatternCompany);
  } else {
    out.I32(0);
  }

  PutText32(out, "Arial");
  out.Bytes(std::string_view("\0\0\0\xFF\x01\0\0\0\0\0\0\0\xFF\xFF\0\0\0\0", 18));
  PutPacked(out, fabric.Rgb[0]);
  out.I32(100).I32(0).I16(-1).I32(5).I32(static_cast<std::int32_t>(0xDBDBDBFFu)).I32(5);
  out.I32(static_cast<std::int32_t>(0x878787FFu)).I32(10).I32(10);
  PutBlock(out, preview);
  PutBlock(out, logo);
  out.I16(0);
  if (version == 9) PutVersion9Block(out);

  out.Bytes(v.palette_head).I32(v.number).I32(v.palette_kind).I32(17).I32(75).I32(75).I32(125);
  PutStrands(out, fabric.StrandsByKind);
  out.I32(version == 9 ? fabric.StrandsByKind[kStrandsKnot] : 2).I32(fabric.StrandsByKind[kStrandsBackStitch]);
  out.I32(p.ColorCount).I32(0);
  for (int i = 1; i <= p.ColorCount; ++i) PutColour89(out, p.Palette[static_cast<std::size_t>(i)], i, version);

  out.I16(0).I32(0);
  PutInt32Repeated(out, version == 9 ? 3 : 2, 0);
  out.I32(p.PatternWidth).I32(p.PatternHeight).I32(p.FabricCountX).I32(p.FabricCountY).I32(0);
  if (version == 9) out.I32(-1);

  pcstitch::ForEachCellRun(p, [&](int x, int y, std::int32_t count, const StitchCell& cell) {
    PutRun(bytes, x, y, count, cell, cache.Classify(cell));
  });

  out.I32(p.BackStitchCount());
  for (const BackStitch& s : p.BackStitches) {
    PutPoint(out, s.X1, s.Y1);
    PutPoint(out, s.X2, s.Y2);
    out.I32(FileColour(s.ColorIndex)).I32(StyleCode(s.Style & 0x1F, kPCStitch89LineStyles, "line style")).I32(kBackStitchTail);
  }
  out.I32(p.KnotCount());
  for (const PointStitch& k : p.FrenchKnots) {
    PutPoint(out, k.X, k.Y);
    out.I32(-1).I32(FileColour(k.ColorIndex)).I32(StyleCode(k.Style, kKnotCodes, "knot style"));
  }
  // A bead's colour field keeps only its low byte, so entry 0 (the fabric)
  // cannot be named there: such a bead is left out, not written as a file
  // that does not open.
  const auto stored = [](const PointStitch& b) { return b.ColorIndex != 0; };
  out.I32(static_cast<std::int32_t>(std::count_if(p.Beads.begin(), p.Beads.end(), stored)));
  for (const PointStitch& b : p.Beads) {
    if (!stored(b)) continue;
    PutPoint(out, b.X, b.Y);
    out.I32(-1).I32(FileColour(b.ColorIndex));
  }
  out.I32(0).I16(0);
  PatchPCStitchChecksum(bytes, kPCStitchChecksum89);
  return bytes;
}
