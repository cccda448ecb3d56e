/*
 * Reads what lies behind the grid in one forward pass and turns it into model entries. In version
 * 5 ReadFonts first gathers the glyphs into tables that live for a single call. ReadObjectList
 * then adds knots, beads and lines directly, while ReadLettering places the parts of a font and
 * DrawPart turns their glyphs into back stitches. The steps share one reader position, so a glyph
 * that is dropped still has to be consumed in full.
 */
#include "formats/patternmaker/pattern_maker_objects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/text_fields.h"
#include "services/text_keys.h"

namespace {

using namespace patternmaker;

// The tally's heading: the hexadecimal key of its language text.
constexpr const char* kTallyHeading = "6105";
// The tally keeps the key as text; this ties the text to the number, so changing one alone fails
// to compile.
static_assert(text_key::kPatternMakerFontsHeading == 0x6105);

// The glyphs of one part of a lettering font, kept while the file is read.
struct LetteringOutline {
  std::int32_t PointCount = 0;
  std::int32_t FirstPoint = 0;  // index in LetteringTables::Points
};

// A part whose flag is not kPartPresent keeps the other defaults, no glyphs and an anchor of 0, so
// drawing it adds nothing.
struct LetteringPart {
  std::int16_t Flag = 0;
  std::int16_t AnchorX = 0;
  std::int16_t AnchorY = 0;
  std::vector<std::array<std::int16_t, 4>> Segments;  // x1, y1, x2, y2
  std::vector<LetteringOutline> Outlines;
  // ReadPart raises it with each glyph it keeps; DrawPart relies on it to check the limit in
  // advance.
  std::int64_t Stitches = 0;  // back stitches one drawing of the part adds
};

struct LetteringFont {
  std::string Name;
  std::array<LetteringPart, kFontParts> Parts;
  bool HasOutlines = false;
};

struct LetteringPoint {
  float X = 0;
  float Y = 0;
};

struct LetteringTables {
  std::vector<LetteringFont> Fonts;
  std::vector<LetteringPoint> Points;  // of every outline, in the order read
};

// Takes a wide type so that the range is tested before the value is narrowed: 32767 passes, 32768
// throws.
std::int16_t Fit16(std::int64_t value) {
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    throw FieldError("coordinate beyond 16 bits");
  return static_cast<std::int16_t>(value);
}

// A palette index from a stored index minus 1.
std::uint8_t PaletteIndex(std::int32_t stored) {
  // A stored -1 gives entry 0, the fabric; -2 throws.
  const std::int32_t index = stored + 1;
  if (index < 0 || index > PatternModel::kMaxColors) throw FieldError("colour beyond the palette");
  return static_cast<std::uint8_t>(index);
}

// Each entry starts with a mode word that decides its layout. The part ends after the stated
// number of entries or at the first unknown mode, whose word has then been consumed.
void ReadPart(ByteReader& in, LetteringFont& font, LetteringPart& part, LetteringTables& tables) {
  part.AnchorX = in.I16();
  part.AnchorY = in.I16();
  in.Skip(kPartLead + kPartReserved);
  const std::int16_t entries = in.I16();
  // An entry holds at least its 2-byte mode word, so 5 entries need 10 bytes; a count the data
  // cannot hold is refused before the loop.
  if (entries < 0 || entries * 2 > in.Remaining()) throw FieldError("glyph entries beyond the data");
  for (int e = 0; e < entries; ++e) {
    const std::int16_t mode = in.I16();
    if (mode == kGlyphSegment || mode == kGlyphSegmentToo) {
      in.Skip(kSegmentLead);
      std::array<std::int16_t, 4> segment{};
      for (std::int16_t& v : segment) v = in.I16();
      in.Skip(kSegmentTail);
      // Segments past the cap have been read already, so the position stays right; they are
      // neither kept nor counted.
      if (part.Segments.size() < kMaxPartSegments) {
        part.Segments.push_back(segment);
        ++part.Stitches;
      }
    } else if (mode == kGlyphOutline) {
      in.Skip(kOutlineLead);
      const std::int16_t points = in.I16();
      if (points < 0) throw FieldError("negative point count");
      // A short outline still fills kOutlineMinSlots point slots in the file, so the size check
      // and the skips work on slots, not on points.
      const std::int64_t slots = std::max<std::int64_t>(points, kOutlineMinSlots);
      if (slots * kPointSlotSize > in.Remaining()) throw FieldError("outline beyond the data");
      if (part.Outlines.size() >= kMaxPartOutlines) {
        in.Skip(slots * kPointSlotSize);
        continue;
      }
      // The index has to be taken before the points are appended; unlike a pointer it stays valid
      // while Points grows.
      part.Outlines.push_back({points, static_cast<std::int32_t>(tables.Points.size())});
      for (int q = 0; q < points; ++q) {
        const std::int16_t x = in.I16();
        const std::int16_t y = in.I16();
        tables.Points.push_back({static_cast<float>(x * kOutlineScale), static_cast<float>(y * kOutlineScale)});
      }
      in.Skip((slots - points) * kPointSlotSize);
      // Points are joined in a chain, so 5 points make 4 stitches, and 0 or 1 point makes none.
      part.Stitches += std::max(points - 1, 0);
      font.HasOutlines = true;
    } else {
      // Any other mode ends the part; its bytes are what follows it.
      break;
    }
  }
}

void ReadFonts(PatternFile& file, LetteringTables& tables) {
  ByteReader& in = file.Reader();
  in.Skip(kFontTableLead);
  const std::int16_t count = in.I16();
  // Checked against the smallest possible record before the resize, so memory is set aside only
  // for as many fonts as the data could hold.
  if (count < 0 || std::int64_t{count} * kMinFontRecordSize > in.Remaining())
    throw FieldError("fonts beyond the data");
  tables.Fonts.resize(static_cast<std::size_t>(count));
  for (LetteringFont& font : tables.Fonts) {
    in.Skip(kFontRecordLead);
    font.Name = TrimNuls(in.Text(kFontNameLength), true);
    in.Skip(kFontNameTail);
    for (LetteringPart& part : font.Parts) {
      part.Flag = in.I16();
      if (part.Flag == kPartPresent) ReadPart(in, font, part, tables);
    }
    // Padding: blocks that start with a 0 byte; the next record or the
    // object list starts with a byte that is not 0, and the data may end.
    for (int test = 0; test < kFontPaddingTests && !in.AtEnd() && in.Rest().front() == '\0'; ++test)
      in.Skip(kFontPaddingBlock);
    file.UpdateReadProgress();
  }
}

// One lettering object of the list.
struct Lettering {
  std::uint8_t Colour = 0;
  std::int16_t X = 0;
  std::int16_t Y = 0;
  // A glyph point (x, y) becomes (x * T11 + y * T21, x * T12 + y * T22). With T11 = 0, T12 = 1,
  // T21 = -1 and T22 = 0 the point (3, 1) turns into (-1, 3).
  std::int16_t T11 = 0, T12 = 0, T21 = 0, T22 = 0;
};

struct Offset {
  std::int16_t X = 0;
  std::int16_t Y = 0;
};

void AddLetteringStitch(PatternModel& p, const Lettering& l, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                        std::int16_t y2) {
  BackStitch b;
  b.X1 = x1;
  b.Y1 = y1;
  b.X2 = x2;
  b.Y2 = y2;
  b.ColorIndex = l.Colour;
  b.Style = 0;
  p.BackStitches.Add(b);
}

void DrawPart(PatternModel& p, const Lettering& l, const LetteringPart& part, Offset o,
              const LetteringTables& tables) {
  // The whole part is counted before its first stitch is added: with 999990 stitches present a
  // part of 10 fits and one of 11 throws.
  if (p.BackStitchCount() + part.Stitches > kMaxLetteringStitches)
    throw FieldError("lettering beyond the limit of back stitches");
  const auto tx = [&l](float x, float y) { return x * static_cast<float>(l.T11) + y * static_cast<float>(l.T21); };
  const auto ty = [&l](float x, float y) { return x * static_cast<float>(l.T12) + y * static_cast<float>(l.T22); };
  for (const auto& s : part.Segments) {
    const float x1 = Fit16(Fit16(s[0] - part.AnchorX) + o.X);
    const float y1 = Fit16(Fit16(s[1] - part.AnchorY) + o.Y);
    const float x2 = Fit16(Fit16(s[2] - part.AnchorX) + o.X);
    const float y2 = Fit16(Fit16(s[3] - part.AnchorY) + o.Y);
    AddLetteringStitch(p, l, SegmentCoordinate(l.X, tx(x1, y1)), SegmentCoordinate(l.Y, ty(x1, y1)),
                       SegmentCoordinate(l.X, tx(x2, y2)), SegmentCoordinate(l.Y, ty(x2, y2)));
  }
  const float shift_x = static_cast<float>(o.X - part.AnchorX);
  const float shift_y = static_cast<float>(o.Y - part.AnchorY);
  for (const LetteringOutline& outline : part.Outlines) {
    // The last point is not joined to the first, so a closed shape has to repeat its first point.
    for (int q = 0; q + 1 < outline.PointCount; ++q) {
      const LetteringPoint& a = tables.Points[static_cast<std::size_t>(outline.FirstPoint + q)];
      const LetteringPoint& b = tables.Points[static_cast<std::size_t>(outline.FirstPoint + q + 1)];
      const float x1 = a.X + shift_x, y1 = a.Y + shift_y;
      const float x2 = b.X + shift_x, y2 = b.Y + shift_y;
      AddLetteringStitch(p, l, OutlineCoordinate(l.X, tx(x1, y1)), OutlineCoordinate(l.Y, ty(x1, y1)),
                         OutlineCoordinate(l.X, tx(x2, y2)), OutlineCoordinate(l.Y, ty(x2, y2)));
    }
  }
  if (part.Stitches > 0) p.Palette[l.Colour].UsageFlags |= kUsedByBackStitches;
}

// Part 1 at the position, part 2 repeated, each time moved by its anchor,
// then part 3 moved by its own anchor when the font has it.
void ReadLettering(PatternModel& p, ByteReader& in, const LetteringTables& tables) {
  Lettering l;
  // Only the low byte counts, read as unsigned: 0x0105 gives 5 and so palette index 6.
  const std::uint8_t stored = static_cast<std::uint8_t>(in.I16() & 0xFF);
  l.Colour = PaletteIndex(stored);
  in.Skip(kLetteringReserved);
  l.X = in.I16();
  l.Y = in.I16();
  l.T11 = in.I16();
  l.T12 = in.I16();
  l.T21 = in.I16();
  l.T22 = in.I16();
  const std::int16_t repeat = in.I16();
  const std::int32_t font = in.I16() + 1;
  // Fonts are numbered from 0 in the file. Versions other than 5 leave the table empty, so a
  // lettering object there throws.
  if (font < 1 || font > static_cast<std::int32_t>(tables.Fonts.size()))
    throw FieldError("lettering in a font the file lacks");
  if (repeat < 0) throw FieldError("negative repeat count");
  const LetteringFont& f = tables.Fonts[static_cast<std::size_t>(font - 1)];
  TallyName(p, f.Name, f.HasOutlines);

  // Each part is moved by the offset and back by its own anchor. With a middle anchor x of 10 and
  // 3 repeats the offset runs 10, 20, 30, so a middle point at x 4 lands at 4, 14 and 24, and a
  // point of the last part at x 2 lands at 32, before the transformation.
  Offset o;
  DrawPart(p, l, f.Parts[0], o, tables);
  const LetteringPart& middle = f.Parts[1];
  if (middle.Stitches == 0) {
    // Nothing to draw: the offset moves in one step, which overflows
    // exactly when one of the single steps would.
    o.X = Fit16(o.X + std::int64_t{repeat} * middle.AnchorX);
    o.Y = Fit16(o.Y + std::int64_t{repeat} * middle.AnchorY);
  } else {
    for (int r = 0; r < repeat; ++r) {
      o.X = Fit16(o.X + middle.AnchorX);
      o.Y = Fit16(o.Y + middle.AnchorY);
      DrawPart(p, l, middle, o, tables);
    }
  }
  const LetteringPart& last = f.Parts[2];
  if (last.Flag != 0) {
    o.X = Fit16(o.X + last.AnchorX);
    o.Y = Fit16(o.Y + last.AnchorY);
    DrawPart(p, l, last, o, tables);
  }
}

// Ends at the header's count, at an end record or at an unknown type, whichever comes first; a
// count of 0 or less reads no objects.
void ReadObjectList(PatternModel& p, PatternFile& file, const PatternMakerRead& read,
                    const LetteringTables& tables) {
  ByteReader& in = file.Reader();
  const bool v5 = read.Class == VersionClass::kV5;
  const int line_scale = read.Class == VersionClass::kV3 ? kV3LineScale : 1;
  p.NameTally[0].Name = kTallyHeading;
  for (int i = 1; i <= read.ObjectCount; ++i) {
    const std::int16_t type = in.I16();
    if (v5) in.Skip(kObjectLeadV5);
    switch (type) {
      case kObjectKnot: {
        PointStitch knot;
        knot.X = in.I16();
        knot.Y = in.I16();
        in.Skip(kKnotReserved);
        knot.ColorIndex = PaletteIndex(in.I16());
        p.FrenchKnots.Add(knot);
        p.Palette[knot.ColorIndex].UsageFlags |= kUsedByKnots;
        break;
      }
      case kObjectLine:
      case kObjectLineToo: {
        BackStitch line;
        line.X1 = Fit16(std::int64_t{in.I16()} * line_scale);
        line.Y1 = Fit16(std::int64_t{in.I16()} * line_scale);
        line.X2 = Fit16(std::int64_t{in.I16()} * line_scale);
        line.Y2 = Fit16(std::int64_t{in.I16()} * line_scale);
        line.ColorIndex = PaletteIndex(in.I16());
        PaletteEntry& colour = p.Palette[line.ColorIndex];
        // No style is read from the record, so the palette has to be filled before the list is
        // read.
        line.Style = colour.DefaultBackStitchStyle;
        p.BackStitches.Add(line);
        colour.UsageFlags |= kUsedByBackStitches;
        break;
      }
      case kObjectLettering:
        ReadLettering(p, in, tables);
        break;
      case kObjectBead: {
        PointStitch bead;
        bead.X = in.I16();
        bead.Y = in.I16();
        bead.ColorIndex = PaletteIndex(in.U8());
        in.Skip(kBeadReserved);
        p.Beads.Add(bead);
        p.Palette[bead.ColorIndex].UsageFlags |= kUsedByBeads;
        break;
      }
      case kObjectEnd:
        return;
      default:
        // A kind of object this reader does not know, such as a specialty
        // stitch, ends the list as the end record does; the model notes
        // that stitches were left out.
        p.HasUnreadStitches = true;
        return;
    }
    file.UpdateReadProgress();
  }
}

}  // namespace

// Position 10 with value 2.5 gives 12, with value 3.5 it gives 14.
std::int16_t SegmentCoordinate(std::int16_t position, float value) {
  const float sum = static_cast<float>(position) + value;
  if (!std::isfinite(sum)) throw FieldError("coordinate beyond 16 bits");
  return Fit16(RoundHalfEven(sum));
}

// Position 10 with value 2.5 gives 13 here, and position -10 with value -2.5 gives -12.
std::int16_t OutlineCoordinate(std::int16_t position, float value) {
  const float sum = static_cast<float>(position) + value;
  if (!std::isfinite(sum)) throw FieldError("coordinate beyond 16 bits");
  // The half is added in double because in float the largest value below 0.5 plus 0.5 would round
  // up to 1.
  return Fit16(static_cast<std::int64_t>(std::floor(static_cast<double>(sum) + 0.5)));
}

void ReadPatternMakerObjects(PatternModel& p, PatternFile& file, const PatternMakerRead& read) {
  LetteringTables tables;
  if (read.Class == VersionClass::kV5) ReadFonts(file, tables);
  ReadObjectList(p, file, read, tables);
}
