/*
 * Turns the object lists that follow the palette into back stitches, knots, beads and shape marks
 * of the pattern. One loop reads the kind-tagged records, the other the untagged back stitches of
 * sub-format 4. Both go through the same point reader, which grows the canvas extents, so an
 * object beyond the stitched cells still counts towards the used area. Colours are flagged in the
 * palette as they are read, by their index in the file.
 */
#include "formats/ilsoft/ilsoft_objects.h"

#include <algorithm>

#include "base/field_error.h"
#include "formats/ilsoft/ilsoft_format.h"
#include "model/record_limits.h"

namespace ilsoft {

namespace {

constexpr int kTrailingBytes = 2;  // after every kind-tagged record
constexpr int kPointSkip = 4;      // between a knot's or bead's point and its colour
constexpr int kShapeMarkSkip = 2;
constexpr int kFineUnitsPerHalfCell = 30;

struct Point {
  std::int16_t X = 0;
  std::int16_t Y = 0;
};

// The object lists run to an end mark, not a count: each record is checked
// against the cap as it comes.
template <class T>
void Append(OneBasedList<T>& list, const T& record) {
  CheckRecordCount(1, list.Count());
  list.Add(record);
}

// Reads X and Y (each divided by `units` first) and grows the extents.
Point ReadPoint(ByteReader& in, CanvasExtents& extents, int units = 1) {
  Point p;
  // The division cuts towards zero: with 30 units a stored 95 becomes 3 half cells, and the
  // extents then grow to column 1.5.
  p.X = static_cast<std::int16_t>(in.I16() / units);
  p.Y = static_cast<std::int16_t>(in.I16() / units);
  extents.GrowColumn(static_cast<float>(p.X) / 2);
  extents.GrowRow(static_cast<float>(p.Y) / 2);
  return p;
}

// Leaves ColorIndex unset, because the callers read the colour word by different rules and a shape
// mark has none.
BackStitch ReadLine(ByteReader& in, CanvasExtents& extents, int units = 1) {
  const Point from = ReadPoint(in, extents, units);
  const Point to = ReadPoint(in, extents, units);
  BackStitch line;
  line.X1 = from.X;
  line.Y1 = from.Y;
  line.X2 = to.X;
  line.Y2 = to.Y;
  return line;
}

// The palette index of a colour word that must lie in 0..255.
std::uint8_t ByteColour(std::int32_t word) {
  if (word < 0 || word > 255) throw FieldError("object colour out of range");
  return static_cast<std::uint8_t>(word);
}

// Adds to the flags already there, so a colour used by cells and by knots keeps both marks.
void MarkUsed(PatternModel& pattern, std::uint8_t colour, std::uint8_t usage) {
  pattern.Palette[colour].UsageFlags |= usage;
}

PointStitch ReadPointStitch(ByteReader& in, CanvasExtents& extents) {
  const Point p = ReadPoint(in, extents);
  in.Skip(kPointSkip);
  PointStitch stitch;
  stitch.X = p.X;
  stitch.Y = p.Y;
  stitch.ColorIndex = ByteColour(in.I16());
  return stitch;
}

}  // namespace

void ReadObjectRecords(PatternFile& file, PatternModel& pattern, CanvasExtents& extents) {
  ByteReader& in = file.Reader();
  for (bool more = true; more;) {
    switch (in.I16()) {
      case kObjectBackStitch: {
        BackStitch line = ReadLine(in, extents);
        // Only the low byte counts: the word 0x0105 gives colour 5 here, while the same word in a
        // knot throws.
        line.ColorIndex = static_cast<std::uint8_t>(in.U16() & 0xFF);
        MarkUsed(pattern, line.ColorIndex, kUsedByBackStitches);
        Append(pattern.BackStitches, line);
        break;
      }
      case kObjectKnot: {
        const PointStitch knot = ReadPointStitch(in, extents);
        MarkUsed(pattern, knot.ColorIndex, kUsedByKnots);
        Append(pattern.FrenchKnots, knot);
        break;
      }
      case kObjectShapeMark: {
        const BackStitch box = ReadLine(in, extents);
        in.Skip(kShapeMarkSkip);
        ShapeMark mark;
        mark.X1 = box.X1;
        mark.Y1 = box.Y1;
        mark.X2 = box.X2;
        mark.Y2 = box.Y2;
        mark.ShapeKind = 1;  // a filled rectangle
        Append(pattern.ShapeMarks, mark);
        break;
      }
      case kObjectBead: {
        const PointStitch bead = ReadPointStitch(in, extents);
        MarkUsed(pattern, bead.ColorIndex, kUsedByBeads);
        Append(pattern.Beads, bead);
        break;
      }
      case kObjectEmpty:
        break;
      case kObjectFineBackStitch: {
        BackStitch line = ReadLine(in, extents, kFineUnitsPerHalfCell);
        // Zero and negative words become colour 1 before the range check, so only a word above 255
        // can throw here.
        line.ColorIndex = ByteColour(std::max<std::int32_t>(1, in.I16()));
        MarkUsed(pattern, line.ColorIndex, kUsedByBackStitches);
        Append(pattern.BackStitches, line);
        break;
      }
      default:
        more = false;
        break;
    }
    // Runs for the end record and the empty record too, so the reader stands behind the trailing
    // bytes of the list when the loop ends.
    in.Skip(kTrailingBytes);
    file.UpdateReadProgress();
  }
}

void ReadGold2BackStitches(PatternFile& file, PatternModel& pattern, CanvasExtents& extents) {
  ByteReader& in = file.Reader();
  for (;;) {
    const std::int16_t x1 = in.I16();
    // The end mark stands where X1 would be, so this word is read on its own and tested before it
    // grows the extents; taken as a coordinate, 999 would stretch them to column 499.5.
    if (x1 == kGold2ObjectEnd) break;
    extents.GrowColumn(static_cast<float>(x1) / 2);
    BackStitch line;
    line.X1 = x1;
    line.Y1 = in.I16();
    extents.GrowRow(static_cast<float>(line.Y1) / 2);
    const Point to = ReadPoint(in, extents);
    line.X2 = to.X;
    line.Y2 = to.Y;
    const int colour_byte = in.U16() & 0xFF;
    // Checked before the subtraction, since a byte one below the base would otherwise wrap round
    // to palette index 255.
    if (colour_byte < kGold2ColourBase) throw FieldError("back-stitch colour below the palette");
    line.ColorIndex = static_cast<std::uint8_t>(colour_byte - kGold2ColourBase);
    MarkUsed(pattern, line.ColorIndex, kUsedByBackStitches);
    Append(pattern.BackStitches, line);
    file.UpdateReadProgress();
  }
}

}  // namespace ilsoft
