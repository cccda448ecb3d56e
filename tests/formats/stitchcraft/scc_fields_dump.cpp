/*
 * Writes a pattern's fields as text in a fixed order, so that two patterns can be compared as
 * strings and a mismatch shows up as a differing line. Palette entry 0 supplies the fabric colour,
 * while colours, rows and columns count from 1. The stream is set back to decimal after each
 * hexadecimal colour.
 */
#include "scc_fields_dump.h"

#include <sstream>

std::string SccFieldsDump(const PatternModel& p) {
  std::ostringstream out;
  out << "size " << p.PatternWidth << " x " << p.PatternHeight << " fabric " << p.FabricCountX << " x "
      << p.FabricCountY << " colour " << std::hex << p.Palette[0].Rgb[0] << std::dec << '\n';
  out << "colours " << p.ColorCount << '\n';
  for (int i = 1; i <= p.ColorCount; ++i) {
    const PaletteEntry& e = p.Palette.at(static_cast<std::size_t>(i));
    // The ids are bytes, which a stream would print as characters, hence the casts to int.
    out << i << ": product " << int(e.CraftProductId) << " brand " << int(e.CraftBrandId) << " number \""
        << e.FlossNumber[0] << "\" rgb " << std::hex << e.Rgb[0] << std::dec << '\n';
  }
  for (int y = 1; y <= p.PatternHeight; ++y) {
    out << "row " << y << ':';
    for (int x = 1; x <= p.PatternWidth; ++x) {
      const StitchCell c = p.Grid.Get(x, y);
      out << ' ' << int(c.TopLeft) << ',' << int(c.TopRight) << ',' << int(c.BottomLeft) << ','
          << int(c.BottomRight) << '/' << int(c.FormFlags);
    }
    out << '\n';
  }
  for (const BackStitch& b : p.BackStitches)
    out << "back " << b.X1 << ',' << b.Y1 << " - " << b.X2 << ',' << b.Y2 << " colour " << int(b.ColorIndex) << '\n';
  for (const ShapeMark& m : p.ShapeMarks)
    out << "mark " << m.X1 << ',' << m.Y1 << " - " << m.X2 << ',' << m.Y2 << " kind " << int(m.ShapeKind) << '\n';
  return out.str();
}
