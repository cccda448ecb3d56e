/*
 * Extends the PCStitch fixture for export tests and gives them a chart to write and a text form to
 * compare. A test encodes a model, reads the bytes back and compares two dumps, so a difference
 * shows as a changed line. Settings, language texts and export state are global, so the fixture
 * saves the settings, sets known values and puts the settings back afterwards.
 */
#include "pcstitch_writer_support.h"

#include <sstream>

#include "formats/notes_preamble.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "services/language_texts.h"

void PCStitchWriterTest::SetUp() {
  // The base runs first because it installs its own shorter language list, which the one below
  // replaces with the preamble texts added.
  PCStitchTest::SetUp();
  // The copy is taken before the first change, so a test may alter Setting() and TearDown still
  // restores what was there.
  saved_settings_ = Setting();
  Setting().CvQuaPCS = false;
  Setting().CvHlfPCS = false;
  Setting().LogoPCS8.clear();
  Languages().LanguageTexts =
      ParseLanguageFile("6106\nText box %1:\n6110\nUnknown\n7328\nExported by %1\n732A\nSource: %1\n");
  ExportRun() = ExportRunState{};
}

void PCStitchWriterTest::TearDown() {
  Setting() = saved_settings_;
  ExportRun() = ExportRunState{};
  PCStitchTest::TearDown();
}

namespace {
void Thread(std::ostringstream& out, const PaletteEntry& e, int t) {
  // Number bases stay set on a stream, so hex is undone at once; otherwise later counts and
  // coordinates would come out in hex too.
  out << " [" << e.BrandCode[t] << '|' << e.FlossNumber[t] << '|' << e.FlossName[t] << '|' << std::hex << e.Rgb[t]
      << std::dec << ']';
}
}  // namespace

std::string CanonicalPCStitch(const PatternModel& p) {
  std::ostringstream out;
  out << "size " << p.PatternWidth << 'x' << p.PatternHeight << " count " << p.FabricCountX << 'x' << p.FabricCountY
      << " fabric " << std::hex << p.Palette[0].Rgb[0] << std::dec << '\n';
  out << "texts [" << p.PatternAuthor << "][" << p.PatternCopyright << "][" << p.PatternTitle << "]["
      << p.FabricName << "][" << p.PatternKeywords << "][" << p.PatternWebPage << "][" << p.PatternCompany << "]\n";
  out << "notes [" << p.PatternNotes << "]\n";
  out << "colours " << p.ColorCount << '\n';
  // Colours count from 1; entry 0 holds the fabric, already printed in the size line.
  for (int i = 1; i <= p.ColorCount; ++i) {
    const PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    out << i;
    Thread(out, e, 0);
    if (e.HasBlend()) Thread(out, e, 1);
    // int{} makes byte-sized fields print as numbers instead of characters.
    out << " symbol " << e.SymbolCode << ' ' << e.SymbolFont << " strands " << int{e.StrandsByKind[kStrandsFull]}
        << '/' << int{e.StrandsByKind[kStrandsBackStitch]} << " styles " << int{e.DefaultBackStitchStyle} << '/'
        << int{e.DefaultKnotStyle} << " source " << int{e.SourceFlag} << '\n';
  }
  for (int y = 1; y <= p.PatternHeight; ++y) {
    for (int x = 1; x <= p.PatternWidth; ++x) {
      const StitchCell c = p.Grid.Get(x, y);
      // Empty cells get no line, so a stitch lost in writing shows up as a missing line.
      if (c.IsEmpty()) continue;
      out << "cell " << x << ',' << y << ": " << int{c.TopLeft} << ' ' << int{c.TopRight} << ' ' << int{c.BottomLeft}
          << ' ' << int{c.BottomRight} << " form " << int{c.FormFlags} << '\n';
    }
  }
  // The lists are printed in stored order, so the same stitches in another order do not compare
  // equal.
  for (const BackStitch& b : p.BackStitches)
    out << "back " << b.X1 << ',' << b.Y1 << ' ' << b.X2 << ',' << b.Y2 << " colour " << int{b.ColorIndex}
        << " style " << int{b.Style} << '\n';
  for (const PointStitch& k : p.FrenchKnots)
    out << "knot " << k.X << ',' << k.Y << " colour " << int{k.ColorIndex} << " style " << int{k.Style} << '\n';
  for (const PointStitch& b : p.Beads) out << "bead " << b.X << ',' << b.Y << " colour " << int{b.ColorIndex} << '\n';
  return out.str();
}

std::string NotesAfterPreamble(const PatternModel& pattern) {
  return NotesPreambleProductLine() + "\r\n" + NotesPreambleSourceLine(pattern) + "\r\n\r\n" + pattern.PatternNotes;
}

std::int16_t WordAt(const std::string& bytes, std::size_t at) {
  // Through unsigned char, a byte of 0x80 or more is not sign-extended over the other one: 00 FF
  // gives 0xFF00, which is -256 as the signed result. at() throws when the field runs past the
  // end.
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                   static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

std::int64_t SumWithout(const std::string& bytes, std::size_t at) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (i < at || i >= at + 4) sum += static_cast<unsigned char>(bytes[i]);
  return sum;
}

// Cells give their quarters as top left, top right, bottom left and bottom right, then the form
// flags. The notes carry a line break, braces and a backslash, which RTF reserves, so that a round
// trip exercises the escaping.
PatternModel RichChart() {
  PatternModel m = ModelBuilder()
                       .Chart(5, 4)
                       .Fabric(0xE0F0F8)
                       .FabricCount(14, 16)
                       .AddColor(1, "DMC", "310", 0x000000, "Black")
                       .AddColor(2, "DMC", "321", 0x2020C0, "Red")
                       .AddColor(3, "ANC", "403", 0x101010, "Raven")
                       .AddColor(4, "DMC", "797", 0x8B4513, "Royal Blue")
                       .Blend(4, "DMC", "3865", 0xF8F8F8)
                       .Symbol(1, 65, "PCStitch Symbols")
                       .Symbol(2, 66, "PCStitch Symbols")
                       .Symbol(3, 67, "PCStitch Symbols")
                       .Symbol(4, 68, "PCStitch Symbols")
                       .Full(1, 1, 1)
                       .Full(1, 2, 1)
                       .Full(2, 1, 1)
                       .Full(3, 3, 4)
                       .Cell(2, 2, StitchCell{2, 2, 2, 3, 0})  // three-quarter and a quarter
                       .Cell(4, 1, StitchCell{3, 0, 0, 3, 0})  // half stitch
                       .Cell(4, 2, StitchCell{3, 1, 0, 3, 0})  // half stitch and a quarter
                       .Cell(5, 4, StitchCell{0, 2, 4, 0, 0})  // two quarters on a diagonal
                       .Back(0, 0, 3, 3, 1)
                       .Back(2, 4, 9, 1, 2, 5)
                       .Knot(1, 1, 2)
                       .Knot(4, 6, 3, 4)
                       .Bead(7, 5, 4)
                       .Texts("Roses", "A. Stitcher", "First line\r\nSecond {line} \\ end")
                       .Build();
  m.PatternCopyright = "(c) 2026";
  m.FabricName = "Aida";
  m.PatternKeywords = "flowers";
  m.PatternWebPage = "example.org";
  m.Palette[2].DefaultBackStitchStyle = 2;
  m.Palette[3].SourceFlag = 1;
  m.SourceFormatText = "PCStitch 9.00.01";
  return m;
}
