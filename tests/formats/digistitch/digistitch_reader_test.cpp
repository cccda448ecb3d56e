// Identification, header, palette and modes of the DigiStitch reader.
#include <gtest/gtest.h>

#include "digistitch_file_builder.h"
#include "digistitch_test_support.h"
#include "formats/digistitch/digistitch_reader.h"
#include "formats/reader_table.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

// A chart whose cells reach all four borders (no cut).
ptn::File FullChart(std::int16_t version = 4) {
  ptn::File file;
  file.Version = version;
  file.Records = {{1, MakeColor(10, 20, 30), 66, "Black", "310", "DMC", 3, 1},
                  {1, MakeColor(200, 0, 0), 67, "Christmas Red", "46", "Anchor", 0, 0}};
  // These two opposite corners are enough to touch all four borders of the default 4 x 3 grid. The
  // second uses slot 1, which is palette entry 2.
  file.At(1, 1) = {1, {0, 0, 0, 0}};
  file.At(4, 3) = {1, {1, 0, 0, 0}};
  return file;
}

using DigiStitchReader = DigiStitchTest;

// The version is reported whether or not it is a known one, as 17 shows, while the format variant
// stays 0 because nothing was loaded.
TEST_F(DigiStitchReader, ScanOnlyGivesTheVersionAndRefusesTheFile) {
  for (std::int16_t version : {3, 4, 17}) {
    ptn::File file = FullChart();
    file.Version = version;
    EXPECT_FALSE(ReadScanOnly(ptn::Build(file))) << version;
    EXPECT_EQ(pattern_.FileVersionReal, version);
    EXPECT_EQ(pattern_.LoadedFormatVariant, 0);
  }
  // One byte is too short for the two-byte version.
  EXPECT_FALSE(ReadScanOnly("\x04"));
}

// The signature takes bytes 2 to 59, right after the version, so these offsets hit its first byte,
// one inside and its last. The version is stored before the signature is checked, which is why it
// still reads 4 after a refusal.
TEST_F(DigiStitchReader, AChangedSignatureIsRefusedInEveryMode) {
  const std::string file = ptn::Build(FullChart());
  for (std::size_t at : {2u, 16u, 59u}) {
    std::string changed = file;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    EXPECT_FALSE(Read(changed)) << at;
    EXPECT_EQ(pattern_.LoadedFormatVariant, 0);
    EXPECT_FALSE(ReadSizeOnly(changed)) << at;
    EXPECT_FALSE(ReadScanOnly(changed)) << at;
    EXPECT_EQ(pattern_.FileVersionReal, 4);
  }
}

// 114 bytes end right after height, width and colour count (102 + 3 * 4), so size-only must not
// need anything beyond them. It reports 30 x 20, where the whole read cuts to the single stitch.
TEST_F(DigiStitchReader, SizeOnlyGivesTheStoredSizeUncut) {
  ptn::File file;
  file.Width = 30;
  file.Height = 20;
  file.At(5, 3) = {1, {0, 0, 0, 0}};
  const std::string bytes = ptn::Build(file);
  ASSERT_TRUE(ReadSizeOnly(bytes.substr(0, 114)));
  EXPECT_EQ(pattern_.PatternWidth, 30);
  EXPECT_EQ(pattern_.PatternHeight, 20);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.ColorCount, 0);
  ASSERT_TRUE(Read(bytes));
  EXPECT_EQ(pattern_.PatternWidth, 1);  // the whole read cuts it
}

// Leading blanks are stripped from the font, which is then given to entries well beyond the two
// colours in use. The second fabric text comes before the first, and the one stored count serves
// both directions.
TEST_F(DigiStitchReader, HeaderTextsAndFabric) {
  ptn::File file = FullChart();
  file.Font = "  Stitch Symbols";
  file.Author = "Ana Vidal";
  file.Notes = "Worked on 14 count Aida";
  file.FabricA = "Aida";
  file.FabricB = "Ivory";
  file.FabricCount = 16;
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.FileVersionReal, 4);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.PatternAuthor, "Ana Vidal");
  EXPECT_EQ(pattern_.PatternNotes, "Worked on 14 count Aida");
  EXPECT_EQ(pattern_.FabricColorName, "Ivory Aida");
  EXPECT_EQ(pattern_.FabricCountX, 16);
  EXPECT_EQ(pattern_.FabricCountY, 16);
  EXPECT_EQ(pattern_.Palette[0].SymbolFont, "Stitch Symbols");
  EXPECT_EQ(pattern_.Palette[200].SymbolFont, "Stitch Symbols");
}

// The stored colour count is 0 here, so the 2 comes from the last used record. Cross strands fill
// the first five kinds and line strands the last two. All 236 records fill entries, the unused
// ones numbered "Unused"; entry 237 has no record and stays blank.
TEST_F(DigiStitchReader, PaletteRecordsOfVersion4) {
  ASSERT_TRUE(Read(ptn::Build(FullChart())));
  EXPECT_EQ(pattern_.ColorCount, 2);
  const PaletteEntry& black = pattern_.Palette[1];
  EXPECT_EQ(black.Rgb[0], MakeColor(10, 20, 30));
  EXPECT_EQ(black.SymbolCode, 66);
  EXPECT_EQ(black.FlossName[0], "Black");
  EXPECT_EQ(black.FlossNumber[0], "310");
  EXPECT_EQ(black.BrandCode[0], "DMC");
  EXPECT_EQ(black.BrandName[0], "DMC");
  EXPECT_EQ(black.LineDescription[0], "DMC Stranded Cotton");
  EXPECT_EQ(black.StrandsByKind, (std::array<std::uint8_t, 7>{3, 3, 3, 3, 3, 1, 1}));
  const PaletteEntry& red = pattern_.Palette[2];
  EXPECT_EQ(red.BrandCode[0], "ANC");
  EXPECT_EQ(red.MakerBrandId, 1);
  EXPECT_EQ(red.CraftBrandId, 2);
  // Strands of 0 take value 1 of entry 0's, for both.
  EXPECT_EQ(red.StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(pattern_.Palette[0].StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 1, 1}));
  EXPECT_EQ(pattern_.Palette[3].FlossNumber[0], "Unused");
  EXPECT_EQ(pattern_.Palette[236].FlossNumber[0], "Unused");
  EXPECT_EQ(pattern_.Palette[237].FlossNumber[0], "");
}

// The count is the position of the last used record, not the number of used ones: three records
// are in use, yet it is 40. A marker of 5 counts as used like 1. An unused record keeps its name
// and colour and only its number is replaced.
TEST_F(DigiStitchReader, Version3Record40LastUsed) {
  ptn::File file = FullChart(3);
  file.Records.resize(108, ptn::UnusedRecord());
  file.Records[39] = {5, MakeColor(1, 2, 3), 70, "Forty", "40", "DMC"};
  file.Records[45] = {0, MakeColor(4, 5, 6), 71, "Forty-six", "46", "DMC"};
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.ColorCount, 40);
  EXPECT_EQ(pattern_.Palette[40].FlossNumber[0], "40");
  EXPECT_EQ(pattern_.Palette[46].FlossNumber[0], "Unused");
  EXPECT_EQ(pattern_.Palette[46].FlossName[0], "Forty-six");
  EXPECT_EQ(pattern_.Palette[46].Rgb[0], MakeColor(4, 5, 6));
  EXPECT_EQ(pattern_.Palette[108].FlossNumber[0], "Unused");
  EXPECT_EQ(pattern_.Palette[109].FlossNumber[0], "");
  // Version 3 has no strand fields: both use the default.
  EXPECT_EQ(pattern_.Palette[1].StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 2, 2}));
}

// Without records the count comes from the header field, and cells still map to entries: slot 1
// becomes entry 2.
TEST_F(DigiStitchReader, Version5HasNoPaletteRecords) {
  ptn::File file = FullChart(5);
  file.ColourCount = 3;
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.ColorCount, 3);
  EXPECT_EQ(Cell(4, 3).TopLeft, 2);
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "");
}

// The records alone would give a count of 2; the cell raises it to 150. Entries without a record
// need usable defaults, so 150 gets the custom brand, the file's font and the default strands.
// Colour -1 plus 1 is entry 0, the fabric.
TEST_F(DigiStitchReader, AStitchPastTheRecordsRaisesTheColourCount) {
  ptn::File file = FullChart(3);
  file.At(2, 2) = {16, {149, 0, 0, 0}};  // entry 150 of 108 records
  file.BackStitches = {{-1, 0, 1, 1, 1}};  // the fabric's own colour
  ASSERT_TRUE(Read(ptn::Build(file)));
  EXPECT_EQ(pattern_.ColorCount, 150);
  const PaletteEntry& e = pattern_.Palette[150];
  EXPECT_EQ(e.BrandCode[0], "CUS");
  EXPECT_EQ(e.LineDescription[0], "Unknown brand");
  EXPECT_EQ(e.SymbolFont, "DigiSymbols");
  EXPECT_EQ(e.StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(pattern_.BackStitches[1].ColorIndex, 0);
}

TEST_F(DigiStitchReader, DamagedFilesFail) {
  struct Case {
    const char* what;
    ptn::File file;
  };
  std::vector<Case> cases;
  // Each case changes one thing in a chart that reads well, so a failure can be put down to that
  // change.
  const auto add = [&](const char* what, auto change) {
    Case c{what, FullChart()};
    change(c.file);
    cases.push_back(c);
  };
  // Kind 64 does read its second slot, and 255 would become entry 256. An unread slot may hold
  // 255.
  add("a slot of 255 in use", [](ptn::File& f) { f.At(2, 1) = {64, {0, 255, 0, 0}}; });
  add("a back-stitch colour of 255", [](ptn::File& f) { f.BackStitches = {{255, 1, 1, 2, 2}}; });
  add("a back-stitch colour of -2", [](ptn::File& f) { f.BackStitches = {{-2, 1, 1, 2, 2}}; });
  add("a knot colour of 255", [](ptn::File& f) { f.Knots = {{1, 1, 4, 255}}; });
  add("a corner beyond 16 bits when doubled", [](ptn::File& f) { f.BackStitches = {{0, 1, 20000, 2, 2}}; });
  // 16383 * 2 + 2 is 32768, one more than a signed 16-bit value holds.
  add("a knot beyond 16 bits", [](ptn::File& f) { f.Knots = {{1, 16383, 2, 0}}; });
  // Strands are kept as bytes, so 255 is the largest value that fits.
  add("cross strands of 256", [](ptn::File& f) { f.Records[0].CrossStrands = 256; });
  add("back-stitch strands of 300", [](ptn::File& f) { f.Records[1].LineStrands = 300; });
  add("a width beyond 16 bits", [](ptn::File& f) { f.Width = 70000; });
  add("a negative height", [](ptn::File& f) { f.Height = -3; });
  // The version must change too, because only without palette records is the header's count the
  // one that matters.
  add("256 colours", [](ptn::File& f) {
    f.ColourCount = 256;
    f.Version = 5;
  });
  add("no stitch at all", [](ptn::File& f) {
    f.Cells.clear();
    f.At(1, 1);
  });
  // The cells are cleared first since the new width changes every index. Stitches at both ends of
  // the single row prevent a cut, so the stored size itself is tested.
  add("a stored grid past 4000 that is not cut", [](ptn::File& f) {
    f.Width = 4001;
    f.Height = 1;
    f.Cells.clear();
    f.At(1, 1) = {1, {0, 0, 0, 0}};
    f.At(4001, 1) = {1, {0, 0, 0, 0}};
  });
  // The box runs from column 2 to 4500, 4499 wide. Doubled, 4500 is 9000 and fits 16 bits, so the
  // size limit is what refuses it.
  add("a cut past 4000", [](ptn::File& f) {
    f.Cells.clear();
    f.At(2, 2) = {1, {0, 0, 0, 0}};
    f.BackStitches = {{0, 2, 2, 2, 4500}};
  });
  for (const Case& c : cases) EXPECT_FALSE(Read(ptn::Build(c.file))) << c.what;

  const std::string whole = ptn::Build(FullChart());
  // With no back stitches and no knots, the file ends in two four-byte counts.
  const std::size_t lists = 8;
  EXPECT_FALSE(Read(whole.substr(0, whole.size() - lists))) << "no lists";
  EXPECT_FALSE(Read(whole.substr(0, whole.size() - 4))) << "no knot count";
  std::string many = whole;
  // Two back stitches need 20 bytes, but only the four of the knot count follow.
  many.replace(many.size() - 8, 4, ByteBuilder().I32(2).Data());
  EXPECT_FALSE(Read(many)) << "back stitches past the end";
  many.replace(many.size() - 8, 4, ByteBuilder().I32(-1).Data());
  EXPECT_FALSE(Read(many)) << "a negative count";
  // The grid needs 6 bytes a cell before anything is read from it.
  std::string tall = whole;
  // Offset 102 is the height. 30000 rows of 4 cells would need 720000 bytes; size-only never gets
  // to the grid and still succeeds.
  tall.replace(102, 4, ByteBuilder().I32(30000).Data());
  EXPECT_FALSE(Read(tall));
  EXPECT_TRUE(ReadSizeOnly(tall));
}

// The table's reader takes its file from CurrentPatternPath, so the path is set before the call
// and cleared afterwards for later tests.
TEST_F(DigiStitchReader, ReadsAFileThroughTheReaderTable) {
  TempFolder folder;
  MainState().CurrentPatternPath = ByteBuilder().Bytes(ptn::Build(FullChart())).WriteTo(folder.File("chart.ptn"));
  const ExtensionReader* reader = FindReader("PTN");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Read, &ReadDigiStitchFile);
  ASSERT_TRUE(reader->Read(pattern_));
  EXPECT_EQ(pattern_.PatternWidth, 4);
  MainState().CurrentPatternPath.clear();
}

}  // namespace
