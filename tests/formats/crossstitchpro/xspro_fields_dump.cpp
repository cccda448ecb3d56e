/*
 * Turns a pattern into plain text so that two patterns can be compared as strings and a failed
 * comparison shows where they differ. Palette entries and grid cells go out by index, the stitch
 * lists in their stored order, so the same stitches in another order give another dump.
 */
#include "xspro_fields_dump.h"

#include <sstream>

std::string XSProFieldsDump(const PatternModel& p) {
  std::ostringstream out;
  // std::hex stays in force on the stream, so each colour is followed by std::dec; without it the
  // next counts would come out in hexadecimal.
  out << "size " << p.PatternWidth << " x " << p.PatternHeight << " fabric " << std::hex << p.Palette[0].Rgb[0]
      << std::dec << '\n';
  out << "colours " << p.ColorCount << '\n';
  for (int i = 1; i <= p.ColorCount; ++i) {
    const PaletteEntry& e = p.Palette.at(static_cast<std::size_t>(i));
    out << i << ": \"" << e.FlossNumber[0] << "\" \"" << e.FlossName[0] << "\" rgb " << std::hex << e.Rgb[0]
        << std::dec << '\n';
  }
  for (int y = 1; y <= p.PatternHeight; ++y) {
    out << "row " << y << ':';
    for (int x = 1; x <= p.PatternWidth; ++x) {
      const StitchCell c = p.Grid.Get(x, y);
      // The casts are needed because an 8-bit value is streamed as a character: colour 65 would
      // print as "A".
      out << ' ' << int(c.TopLeft) << ',' << int(c.TopRight) << ',' << int(c.BottomLeft) << ','
          << int(c.BottomRight);
    }
    out << '\n';
  }
  for (const BackStitch& b : p.BackStitches)
    out << "back " << b.X1 << ',' << b.Y1 << " - " << b.X2 << ',' << b.Y2 << " colour " << int(b.ColorIndex) << '\n';
  for (const PointStitch& k : p.FrenchKnots) out << "knot " << k.X << ',' << k.Y << " colour " << int(k.ColorIndex) << '\n';
  for (const PointStitch& b : p.Beads) out << "bead " << b.X << ',' << b.Y << " colour " << int(b.ColorIndex) << '\n';
  out << "notes \"" << p.PatternNotes << "\"\n";
  return out.str();
}
