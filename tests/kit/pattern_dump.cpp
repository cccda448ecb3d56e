/*
 * Writes a pattern model as text in a fixed order, so that two patterns can be compared as strings
 * and a difference shows up at a readable line. DumpPattern writes the header, hands the same
 * stream to DumpPalette and DumpGrid, then writes the lists, the library members and the texts.
 * Small helpers give strings, colours, numbers and cells one spelling each. The model is only
 * read, and lists are numbered from 1 as in the model.
 */
#include "kit/pattern_dump.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace {

// Keeps a text on one line and unambiguous: quotes and backslashes get a backslash, line ends
// become \r and \n, and other control bytes become hex, so a tab reads \x09.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  // The bytes are taken as unsigned so that those from 0x80 up do not turn negative and pass the
  // test for control characters; they are copied as they are.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Hex6(Color c) {
  // The marker for no colour gets a word of its own, so it cannot be mistaken for a real colour
  // value.
  if (c == kNoColor) return "none";
  char buf[16];
  // Padded to six digits, so 0xFF prints as 0000FF.
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c));
  return buf;
}

// "%.6g" in the C locale, whatever locale the test runs under.
std::string Real(double v) {
  // to_chars writes no terminating zero, so the string is built up to the returned end. Six
  // significant digits also hide the widening from float: 3.1f is slightly less than 3.1 as a
  // double, yet prints as 3.1.
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr);
}

// The members are cast to int because a stream would print 8-bit values as characters. A full
// cross in colour 3 with form byte 0 reads 3,3,3,3/0.
std::string CellText(const StitchCell& c) {
  std::ostringstream s;
  s << int(c.TopLeft) << ',' << int(c.TopRight) << ',' << int(c.BottomLeft) << ',' << int(c.BottomRight) << '/'
    << int(c.FormFlags);
  return s.str();
}

void DumpPalette(std::ostringstream& out, const PatternModel& p) {
  out << "[palette " << p.ColorCount << "]\n";
  // Starts at the fabric's entry 0, so a count of 2 gives three entries. The second limit keeps a
  // count that is too large from reading past the palette.
  for (int i = 0; i <= p.ColorCount && i <= PatternModel::kMaxColors; ++i) {
    const PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    out << i << ": " << e.BrandCode[0] << ' ' << Quote(e.BrandName[0]) << ' ' << Quote(e.FlossNumber[0]) << ' '
        << Quote(e.FlossName[0]) << " rgb " << Hex6(e.Rgb[0]) << " strands " << int(e.StrandCount[0]) << " line "
        << Quote(e.LineDescription[0]) << '\n';
    // A second brand code is enough to print the line, so data left in an entry that does not
    // count as a blend still shows.
    if (e.HasBlend() || !e.BrandCode[1].empty())
      out << "   blend " << e.BrandCode[1] << ' ' << Quote(e.BrandName[1]) << ' ' << Quote(e.FlossNumber[1]) << ' '
          << Quote(e.FlossName[1]) << " rgb " << Hex6(e.Rgb[1]) << " strands " << int(e.StrandCount[1]) << " line "
          << Quote(e.LineDescription[1]) << '\n';
    out << "   by-kind";
    for (auto n : e.StrandsByKind) out << ' ' << int(n);
    out << " symbol " << e.SymbolCode << '/' << e.DisplaySymbolCode << ' ' << Quote(e.SymbolFont) << " styles "
        << int(e.DefaultBackStitchStyle) << '/' << int(e.DefaultKnotStyle) << " usage " << int(e.UsageFlags)
        << " ids " << int(e.SourceFlag) << ',' << int(e.MakerBrandId) << '/' << int(e.BlendMakerBrandId()) << ','
        << int(e.ReservedByte) << ','
        << int(e.CraftProductId) << ',' << int(e.CraftBrandId) << '\n';
  }
}

// Each row as runs of equal cells: "count*cell".
void DumpGrid(std::ostringstream& out, const PatternModel& p) {
  const StitchGrid& g = p.Grid;
  out << "[grid " << g.Width() << " x " << g.Height() << (g.IsVirtual() ? " virtual" : "") << "]\n";
  // A virtual grid is described by its size alone; its cells are not read.
  if (g.IsVirtual()) return;
  for (int y = 1; y <= g.Height(); ++y) {
    out << y << ':';
    int x = 1;
    while (x <= g.Width()) {
      const StitchCell cell = g.Get(x, y);
      // Counts the equal cells from x on, and x then moves past them, so each cell falls in one
      // run and no run crosses a row. Two empty cells followed by three of colour 7 print as 2*-
      // 3*7,7,7,7/0.
      int run = 1;
      while (x + run <= g.Width() && g.Get(x + run, y) == cell) ++run;
      out << ' ' << run << '*' << (cell.IsEmpty() ? std::string("-") : CellText(cell));
      x += run;
    }
    out << '\n';
  }
}

}  // namespace

// Builds the whole dump in one stream and returns it. Counts are printed in the section headings,
// so a missing record shows there as well as in the rows.
std::string DumpPattern(const PatternModel& p) {
  std::ostringstream out;
  out << "[header]\n";
  out << "family " << p.LoadedFormatFamily << " variant " << p.LoadedFormatVariant << " maker-kind "
      << p.PatternMakerKind << '\n';
  out << "version " << Real(p.FileVersionReal) << ' ' << p.FileVersionNumber << ' ' << Quote(p.FileVersionText)
      << '\n';
  // The embroidery flag is tested first and decides when both flags are set.
  out << "kind " << (p.IsEmbroideryPattern ? "embroidery" : p.IsQuiltPattern ? "quilt" : "chart") << " picture "
      << p.PictureViewMode << '\n';
  out << "size " << p.PatternWidth << " x " << p.PatternHeight << " fabric " << p.FabricCountX << " x "
      << p.FabricCountY << '\n';
  out << "fabric-colour " << Hex6(p.Palette[0].Rgb[0]) << '\n';
  DumpPalette(out, p);
  DumpGrid(out, p);

  out << "[back-stitches " << p.BackStitchCount() << "]\n";
  for (int i = 1; i <= p.BackStitchCount(); ++i) {
    const BackStitch& b = p.BackStitches[i];
    out << i << ": " << b.X1 << ',' << b.Y1 << " - " << b.X2 << ',' << b.Y2 << " colour " << int(b.ColorIndex)
        << " style " << int(b.Style) << '\n';
  }
  // Knots, beads and machine stitches share one record type, so one lambda prints all three under
  // different names.
  auto points = [&out](const char* name, const OneBasedList<PointStitch>& list) {
    out << '[' << name << ' ' << list.Count() << "]\n";
    for (int i = 1; i <= list.Count(); ++i)
      out << i << ": " << list[i].X << ',' << list[i].Y << " colour " << int(list[i].ColorIndex) << " style "
          << int(list[i].Style) << '\n';
  };
  points("knots", p.FrenchKnots);
  points("beads", p.Beads);
  out << "embroidery-jumps " << p.EmbroideryJumpCount << '\n';
  points("stitches", p.EmbroideryStitches);
  // The jump count is a field of its own, printed beside the points' own jump flags so that a
  // disagreement between them can be seen.
  out << "[quilt " << p.QuiltPointCount() << " jumps " << p.QuiltJumpCount << "]\n";
  for (int i = 1; i <= p.QuiltPointCount(); ++i)
    out << i << ": " << p.QuiltPoints[i].X << ',' << p.QuiltPoints[i].Y << (p.QuiltPoints[i].Jump ? " jump" : "")
        << '\n';
  out << "[marks " << p.ShapeMarkCount() << "]\n";
  for (int i = 1; i <= p.ShapeMarkCount(); ++i) {
    const ShapeMark& m = p.ShapeMarks[i];
    // The unused byte is printed too, so a change in it does not go unnoticed.
    out << i << ": " << m.X1 << ',' << m.Y1 << " - " << m.X2 << ',' << m.Y2 << " kind " << int(m.ShapeKind)
        << " unused " << int(m.Unused) << '\n';
  }
  out << "[blocks " << p.ColorBlockCount() << "]\n";
  for (int i = 1; i <= p.ColorBlockCount(); ++i) {
    const ColorBlock& b = p.ColorBlocks[i];
    out << i << ": " << Quote(b.Name) << " rgb " << Hex6(b.BlockColor) << ' ' << b.X1 << ',' << b.Y1 << " - "
        << b.X2 << ',' << b.Y2 << " reserved " << b.ReservedWord << ' ' << Quote(b.ReservedText) << '\n';
  }
  // Element 0 of the tally lies outside its count, so its name goes in the heading and the rows
  // start at 1.
  out << "[tally " << p.NameTally.Count() << "] " << Quote(p.NameTally[0].Name) << '\n';
  for (int i = 1; i <= p.NameTally.Count(); ++i)
    out << i << ": " << p.NameTally[i].Count << ' ' << Quote(p.NameTally[i].Name) << '\n';
  out << "[members " << p.LibraryMemberCount << " index " << p.LibraryMemberIndex << ' '
      << Quote(p.LibraryMemberName) << "]\n";
  // The stored member count and the length of the list are separate values; the loop stops at the
  // smaller, while the heading shows the stored count.
  for (int i = 1; i <= p.LibraryMemberCount && i <= p.LibraryMembers.Count(); ++i)
    out << i << ": " << Quote(p.LibraryMembers[i].Name) << " at " << p.LibraryMembers[i].Start << " length "
        << p.LibraryMembers[i].Length << '\n';
  out << "[texts]\n";
  // Holds pointers into the model, so the texts are not copied; the model outlives the table.
  const std::pair<const char*, const std::string*> texts[] = {
      {"title", &p.PatternTitle},         {"author", &p.PatternAuthor},
      {"copyright", &p.PatternCopyright}, {"notes", &p.PatternNotes},
      {"keywords", &p.PatternKeywords},   {"web", &p.PatternWebPage},
      {"company", &p.PatternCompany},     {"fabric", &p.FabricName},
      {"fabric-colour", &p.FabricColorName}, {"library-author", &p.LibraryAuthor},
      {"library-copyright", &p.LibraryCopyright}};
  // Empty texts are left out, so a missing line means an empty text.
  for (const auto& [name, text] : texts)
    if (!text->empty()) out << name << ' ' << Quote(*text) << '\n';
  out << "craft-extra " << p.CraftExtraRecordCount << '\n';
  if (p.HasUnreadStitches) out << "unread-stitches\n";
  return out.str();
}
