#include "formats/uxs/uxs_writer.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/binary_fields.h"
#include "formats/export_file_writer.h"
#include "formats/uxs/uxs_format.h"
#include "model/export_state.h"
#include "model/format_family.h"

namespace {

using namespace uxs;

void Text16(ByteWriter& out, std::string_view text) { PutPrefixedString(out, text, 2); }
void Text32(ByteWriter& out, std::string_view text) { PutPrefixedString(out, text, 3); }

void PutCell(ByteWriter& out, const StitchCell& c) {
  out.U8(c.TopLeft).U8(c.TopRight).U8(c.BottomLeft).U8(c.BottomRight).U8(c.FormFlags);
}
bool Beyond16Bits(const PointStitch& p) {
  return p.X < INT16_MIN || p.X > INT16_MAX || p.Y < INT16_MIN || p.Y > INT16_MAX;
}

void PutPoint(ByteWriter& out, const PointStitch& p) {
  if (Beyond16Bits(p)) throw FieldError("point beyond 16 bits");
  out.I16(static_cast<std::int16_t>(p.X)).I16(static_cast<std::int16_t>(p.Y)).U8(p.ColorIndex).U8(p.Style);
}
void PutWidePoint(ByteWriter& out, const PointStitch& p) { out.I32(p.X).I32(p.Y).U8(p.ColorIndex).U8(p.Style); }


void PutPaletteEntry(ByteWriter& out, const PaletteEntry& e) {
  out.U8(e.SourceFlag);
  for (const auto& t : e.BrandCode) Text16(out, t);
  for (const auto& t : e.BrandName) Text16(out, t);
  out.U8(e.MakerBrandId).U8(e.ReservedByte).U8(e.CraftProductId).U8(e.CraftBrandId);
  for (const auto& t : e.LineDescription) Text16(out, t);
  for (Color c : e.Rgb) out.I32(c);
  for (const auto& t : e.FlossNumber) Text16(out, t);
  for (const auto& t : e.FlossName) Text16(out, t);
  for (auto n : e.StrandCount) out.U8(n);
  for (auto n : e.StrandsByKind) out.U8(n);
  out.I16(e.SymbolCode).I16(e.DisplaySymbolCode);
  Text16(out, e.SymbolFont);
  out.U8(e.DefaultBackStitchStyle).U8(e.DefaultKnotStyle).U8(e.UsageFlags);
  for (Color c : {e.FillColor, e.BlendFillColor, e.SymbolColor, e.SymbolEdgeColor, e.LightEdgeColor, e.DarkEdgeColor})
    out.I32(c);
}

std::uint64_t CellKey(const StitchCell& c) {
  return std::uint64_t{c.TopLeft} | (std::uint64_t{c.TopRight} << 8) | (std::uint64_t{c.BottomLeft} << 16) |
         (std::uint64_t{c.BottomRight} << 24) | (std::uint64_t{c.FormFlags} << 32);
}

// The dictionary of distinct cells (entry 0 the empty cell, not stored), then
// runs of equal entry numbers in row order.
void PutGrid(ByteWriter& out, const PatternModel& p) {
  std::unordered_map<std::uint64_t, std::int16_t> numbers{{0, 0}};
  std::vector<StitchCell> entries;
  std::vector<std::int16_t> cells;
  cells.reserve(static_cast<std::size_t>(std::max(0, int{p.PatternWidth})) *
                static_cast<std::size_t>(std::max(0, int{p.PatternHeight})));
  for (int y = 1; y <= p.PatternHeight; ++y) {
    for (int x = 1; x <= p.PatternWidth; ++x) {
      const StitchCell cell = p.Grid.Get(x, y);
      auto [it, added] = numbers.try_emplace(CellKey(cell), static_cast<std::int16_t>(entries.size() + 1));
      if (added) {
        if (entries.size() >= static_cast<std::size_t>(kMaxDictionary)) throw FieldError("too many distinct cells");
        entries.push_back(cell);
      }
      cells.push_back(it->second);
    }
  }
  out.I16(static_cast<std::int16_t>(entries.size()));
  for (const StitchCell& e : entries) PutCell(out, e);
  std::size_t i = 0;
  while (i < cells.size()) {
    std::size_t run = 1;
    while (i + run < cells.size() && cells[i + run] == cells[i] && run < static_cast<std::size_t>(kMaxRun)) ++run;
    out.I16(static_cast<std::int16_t>(run)).I16(cells[i]);
    i += run;
  }
}

}  // namespace

std::string EncodeUxs(const PatternModel& p, int mode) {
  // Their counts are 16-bit in the header; more records would be written
  // than it announces.
  if (p.ShapeMarks.Count() > kMaxInt16Count || p.ColorBlocks.Count() > kMaxInt16Count)
    throw FieldError("too many shape marks or colour blocks");
  const bool own = mode == kModeOwnDesign;
  std::string bytes;
  ByteWriter out(bytes);
  // Designs wider than 1.6 m need the 32-bit stitches.
  const bool wide = p.IsEmbroideryPattern &&
                    std::any_of(p.EmbroideryStitches.begin(), p.EmbroideryStitches.end(), Beyond16Bits);
  out.Bytes(kSignature).I32(wide ? kWideStitchesVersion : kNarrowStitchesVersion);
  out.I16(own ? std::int16_t{kFamilyOwnDesign} : p.LoadedFormatFamily);
  out.I16(own ? std::int16_t{0} : p.LoadedFormatVariant);
  out.I16(own ? std::int16_t{0} : p.PatternMakerKind);
  Text32(out, p.SourceFormatText);
  out.I16(0);
  Text32(out, "");
  out.F32(own ? kOwnDesignVersion : p.FileVersionReal);
  out.I32(own ? 0 : p.FileVersionNumber);
  Text32(out, own ? std::string() : p.FileVersionText);
  out.I16(p.PatternWidth).I16(p.PatternHeight).I16(p.FabricCountX).I16(p.FabricCountY).I16(p.ColorCount);
  if (p.IsEmbroideryPattern) {
    out.I16(kKindEmbroidery).I32(p.EmbroideryStitchCount()).I32(p.EmbroideryJumpCount);
  } else if (p.IsQuiltPattern) {
    out.I16(kKindQuilt).I32(p.QuiltPointCount()).I32(p.QuiltJumpCount);
  } else {
    out.I16(kKindChart).I32(p.BackStitchCount()).I32(p.KnotCount()).I32(p.BeadCount());
    out.I16(p.ShapeMarkCount()).I16(p.ColorBlockCount());
  }
  for (const std::string* text : {&p.PatternAuthor, &p.PatternCopyright, &p.PatternTitle, &p.FabricColorName,
                                  &p.FabricName, &p.PatternNotes, &p.PatternKeywords, &p.PatternCompany,
                                  &p.PatternWebPage, &p.PatternInfoText})
    Text32(out, *text);
  const int tally_bound = p.NameTally.Count();
  if (p.IsChart()) out.I32(tally_bound);
  for (int i = 0; i <= p.ColorCount; ++i) PutPaletteEntry(out, p.Palette.at(static_cast<std::size_t>(i)));

  if (p.IsEmbroideryPattern) {
    for (const PointStitch& s : p.EmbroideryStitches) wide ? PutWidePoint(out, s) : PutPoint(out, s);
  } else if (p.IsQuiltPattern) {
    for (const QuiltPoint& q : p.QuiltPoints) out.I32(q.X).I32(q.Y).U8(q.Jump);
  } else {
    PutGrid(out, p);
    for (const BackStitch& b : p.BackStitches) out.I16(b.X1).I16(b.X2).I16(b.Y1).I16(b.Y2).U8(b.ColorIndex).U8(b.Style);
    for (const PointStitch& k : p.FrenchKnots) PutPoint(out, k);
    for (const PointStitch& b : p.Beads) PutPoint(out, b);
    for (const ShapeMark& m : p.ShapeMarks) out.I16(m.X1).I16(m.X2).I16(m.Y1).I16(m.Y2).U8(m.Unused).U8(m.ShapeKind);
    for (const ColorBlock& b : p.ColorBlocks) {
      Text16(out, b.Name);
      out.I16(b.ReservedWord).I32(b.BlockColor).I16(b.X1).I16(b.X2).I16(b.Y1).I16(b.Y2);
      Text16(out, b.ReservedText);
      out.I32(b.DisplayColor);
    }
    if (tally_bound != 0) {
      for (int i = 0; i <= tally_bound; ++i) {
        out.I16(p.NameTally[i].Count);
        Text16(out, p.NameTally[i].Name);
      }
    }
  }
  return bytes;
}

void WriteUxsFile(const PatternModel& pattern, int mode) {
  WriteExportFile(ExportRun().ExportOutputPath, [&] { return EncodeUxs(pattern, mode); });
}
