/*
 * Builds three filled-in patterns and one hand-laid byte string. The patterns go through
 * ModelBuilder first; the remaining fields are written straight into the finished model, so those
 * steps must follow Build(). The byte string is put together in file order with ByteBuilder, and
 * the version number decides which pieces go in and how the grid is laid out.
 */
#include "uxs_test_support.h"

#include "kit/byte_builder.h"
#include "kit/model_builder.h"

namespace {

// Values built from i keep entries and fields apart: for i from 0 to 3, MakerBrandId spans 10 to
// 13, CraftProductId 20 to 23 and CraftBrandId 30 to 33, so a mix-up changes the result.
void FillEveryPaletteField(PaletteEntry& e, int i) {
  e.SourceFlag = 1;
  e.BrandName[1] = "Anchor";
  e.MakerBrandId = static_cast<std::uint8_t>(10 + i);
  e.ReservedByte = 7;
  e.CraftProductId = static_cast<std::uint8_t>(20 + i);
  e.CraftBrandId = static_cast<std::uint8_t>(30 + i);
  e.LineDescription = {"DMC Stranded Cotton", "Anchor Stranded"};
  e.StrandCount = {2, 1};
  e.StrandsByKind = {3, 2, 2, 1, 1, 1, 2};
  e.SymbolCode = static_cast<std::int16_t>(65 + i);
  e.DisplaySymbolCode = static_cast<std::int16_t>(97 + i);
  e.DefaultBackStitchStyle = 2;
  e.DefaultKnotStyle = 1;
  e.FillColor = 0x010203;
  e.BlendFillColor = 0x040506;
  e.SymbolColor = 0x070809;
  e.SymbolEdgeColor = 0x0A0B0C;
  e.LightEdgeColor = 0x0D0E0F;
  e.DarkEdgeColor = -5;
}

// Overwrites texts the builder has set: EveryFieldChart ends with the author "Anne Æsir", not
// "Anne". The non-ASCII characters and the CR LF also exercise text conversion.
void FillEveryText(PatternModel& m) {
  m.PatternAuthor = "Anne Æsir";
  m.PatternCopyright = "© 2024";
  m.PatternTitle = "Roses";
  m.FabricColorName = "Antique white";
  m.FabricName = "Aida";
  m.PatternNotes = "Line one\r\nLine two €";
  m.PatternKeywords = "flowers";
  m.PatternCompany = "Workshop";
  m.PatternWebPage = "https://example.org/roses";
  m.PatternInfoText = "Information";
  m.SourceFormatText = "Source format 4.07";
  m.PatternMakerKind = 2;
}

}  // namespace

PatternModel EveryFieldChart() {
  ModelBuilder b;
  b.Chart(5, 4)
      .Fabric(0xEEDDCC)
      .FabricCount(14, 16)
      .AddColor(1, "DMC", "310", 0x000000, "Black")
      .AddColor(2, "DMC", "B5200", 0xFFFFFF, "Snow white")
      .AddColor(3, "ANC", "46", 0x2020C0, "Red")
      .Blend(3, "ANC", "1", 0xFAFAFA)
      .Symbol(1, 0x41, "Symbols")
      .Full(1, 1, 1)
      .Full(2, 1, 1)
      .Full(5, 4, 3)
      .Cell(3, 2, StitchCell{2, 0, 0, 2, 1})
      .Cell(4, 2, StitchCell{2, 0, 0, 2, 3})  // differs only in the form byte
      .Back(0, 0, 4, 4, 1, 3)
      .Back(2, 6, 8, 2, 2)
      .Knot(3, 3, 2, 1)
      .Bead(5, 5, 3)
      .Mark(0, 0, 2, 2, 1)
      .Block("Corner", 0x00FF00, 1, 1, 3, 3)
      .Texts("Roses", "Anne", "Notes")
      .Identity(3, 2, 4.07f, 40700, "4.07");
  PatternModel m = b.Build();
  // Runs from 0 through ColorCount, because slot 0 is an entry of its own that the count leaves
  // out.
  for (int i = 0; i <= m.ColorCount; ++i) FillEveryPaletteField(m.Palette[static_cast<std::size_t>(i)], i);
  FillEveryText(m);
  m.ShapeMarks[1].Unused = 9;
  m.ColorBlocks[1].ReservedWord = 4;
  m.ColorBlocks[1].ReservedText = "kept";
  m.ColorBlocks[1].DisplayColor = 0x123456;
  m.NameTally[0].Name = "6104";
  TallyName(m, "Script", false);
  TallyName(m, "Script", false);
  TallyName(m, "Block", true);
  return m;
}

PatternModel EveryFieldEmbroidery() {
  ModelBuilder b;
  b.Embroidery(300, 200)
      .AddColor(1, "DMC", "321", 0x2222CC, "Red")
      .AddColor(2, "DMC", "700", 0x22AA22, "Green")
      .Stitch(0, 0, 1, 0)
      .Stitch(40, -20, 1, 1)
      .Stitch(100, 60, 2, 0)
      .Identity(18, 5, 1.0f, 0, "");
  PatternModel m = b.Build();
  m.EmbroideryJumpCount = 1;
  FillEveryText(m);
  return m;
}

PatternModel EveryFieldQuilt() {
  ModelBuilder b;
  // 100000 does not fit in 16 bits and -3 needs a sign, so a narrower or unsigned coordinate would
  // alter the path.
  b.Quilt(1000, 800).AddColor(1, "DMC", "310", 0, "Black").QuiltAt(0, 0).QuiltAt(100000, 5000, true).QuiltAt(-3, 7);
  PatternModel m = b.Build();
  m.QuiltJumpCount = 1;
  m.LoadedFormatFamily = 25;
  FillEveryText(m);
  return m;
}

namespace {

// From 10400 on an entry is three bytes longer: one after the first strand byte and two after the
// names.
void OldPaletteEntry(ByteBuilder& b, int version, const char* number, std::int32_t rgb) {
  b.U8(0).Text16("DMC").Text16("").Text16("DMC").Text16("").U8(1);
  if (version >= 10400) b.U8(0);
  b.U8(1).U8(1).Text16("DMC Stranded Cotton").Text16("").I32(rgb).I32(-1).Text16(number).Text16("");
  b.Text16("Name").Text16("");
  if (version >= 10400) b.U8(2).U8(0);
  b.Bytes({2, 2, 2, 2, 2, 1, 1}).I16(65).I16(65).Text16("Arial").U8(0).U8(0).U8(1);
  for (int i = 0; i < 6; ++i) b.I32(0);
}

}  // namespace

std::string OldChartFile(int version) {
  ByteBuilder b;
  b.Text("Tolvarenne UXS").I32(version).I16(2).I16(1).I16(0).Text32("Source").I16(0).Text32("");
  b.F32(8.0f).I32(80000).Text32("8.00").I16(3).I16(2).I16(14).I16(14).I16(2);
  if (version >= 10200) b.I16(0);
  // Record counts in the order the records follow: back stitches, knots, beads, marks, blocks. The
  // bead count must agree with the bead written further down, or the mark would be read as a bead.
  b.I32(1).I32(1).I32(version >= 10100 ? 1 : 0).I16(1).I16(1);
  for (const char* text : {"Author", "Copyright", "Title", "White", "Aida", "Notes", "Keys", "Company", "Web", "Info"})
    b.Text32(text);
  b.I32(1);  // tally bound
  // Slot 0 precedes the two counted colours, so three entries follow a colour count of 2.
  OldPaletteEntry(b, version, "", 0xFFFFFF);
  OldPaletteEntry(b, version, "310", 0x000000);
  OldPaletteEntry(b, version, "321", 0x2020C0);
  // Row 1: colour 1, colour 1, empty; row 2: empty, empty, colour 2.
  const std::uint8_t c1[5] = {1, 1, 1, 1, 0};
  const std::uint8_t c2[5] = {2, 2, 2, 2, 0};
  if (version >= 10700) {
    // From 10700 on the distinct cells come first, then runs of length and cell number: 2 of cell
    // 1, 3 of cell 0 (empty), 1 of cell 2. That makes 6 cells, and the empty run crosses the row
    // end.
    b.I16(2).Bytes({c1[0], c1[1], c1[2], c1[3], c1[4]}).Bytes({c2[0], c2[1], c2[2], c2[3], c2[4]});
    b.I16(2).I16(1).I16(3).I16(0).I16(1).I16(2);
  } else {
    b.I16(2).Bytes({1, 1, 1, 1, 0}).I16(3).Zeros(5).I16(1).Bytes({2, 2, 2, 2, 0});
  }
  b.I16(0).I16(2).I16(0).I16(2).U8(1).U8(0);  // back stitch
  b.I16(1).I16(1).U8(2).U8(1);                 // knot
  if (version >= 10100) b.I16(3).I16(3).U8(1).U8(0);
  b.I16(0).I16(2).I16(0).I16(2).U8(0).U8(1);  // mark
  b.Text16("Block").I16(0).I32(0xFF).I16(1).I16(3).I16(1).I16(3).Text16("").I32(0);
  // The heading is slot 0 of the tally and the name slot 1, so the bound stays 1 whether or not
  // the heading is written.
  if (version >= 10300) b.I16(0).Text16("6104");
  b.I16(2).Text16("Script");
  return b.Data();
}
