/*
 * Checks how an embroidery design gets its thread colours: from companion files named like it,
 * from a worksheet in its folder, and from the step that completes a design once its records are
 * read. The fixture sets up a temporary folder with a design, a brand list, an alias table and one
 * palette file. Each test writes the companions it needs, passes the design's path to a reader and
 * looks at the palette, whose entries count from 1. Brands, aliases and the floss folder are
 * global state, so they are set before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/design_worksheet.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;

namespace {

class ColourTail : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPattern(pattern_);
    design_ = folder_.File("rose.dst");
    ByteBuilder().Bytes("LA:").WriteTo(design_);
    MainState().FlossFolder = folder_.File("Floss");
    fs::create_directories(fs::path(MainState().FlossFolder) / "Palettes");
    FlossTableState& tables = FlossTables();
    tables.FlossBrands.Release();
    tables.FlossBrands.Add({"DMC", 1, 1, 1, "DMC Stranded Cotton", "DMC"});
    tables.FlossBrands.Add({"MAD", 5, 6, 7, "Madeira Rayon", "Madeira"});
    tables.FlossBrands.Add({"ISA", 8, 9, 10, "Isacord Polyester", "Isacord"});
    // The alias table: worksheets write "Isacord" for "Isacord Polyester".
    ByteBuilder().I16(1).Text16("Isacord Polyester").Text16("Isacord").WriteTo(MainState().FlossFolder + "/SwpMap1.tbl");
    // Palette file of MAD: thread "147" (tagged byte) and "0310" (text).
    ByteBuilder()
        .Zeros(3).Text8("Madeira").Text16("").Text16("").I16(2)
        .U8(0x00).U8(147).Text8("Blue").I32(0x0A0B0C)
        .U8(0xC4).Text("0310").Text8("Black").I32(0x010203)
        .WriteTo(MainState().FlossFolder + "/Palettes/MAD.plx");
  }
  // The lists are global and would carry these brands and aliases into the next test.
  void TearDown() override { FlossTables().FlossBrands.Release(); FlossTables().BrandAliasTable().Release(); }

  void Worksheet(const std::string& name, const std::string& text) { ByteBuilder().Text(text).WriteTo(folder_.File(name)); }

  TempFolder folder_;
  std::string design_;
  PatternModel pattern_;
};

TEST_F(ColourTail, DefaultCycleWithoutCompanions) {
  ReadColorCompanions(pattern_, design_);
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], MakeColor(0, 0, 128));
  // Entry 33 repeats entry 1 and 96 is the last one filled, which fits three rounds of 32 colours.
  EXPECT_EQ(pattern_.Palette[33].Rgb[0], MakeColor(0, 0, 128));
  EXPECT_EQ(pattern_.Palette[96].Rgb[0], MakeColor(224, 224, 224));
  EXPECT_EQ(pattern_.Palette[19].Rgb[0], MakeColor(118, 223, 144));
  EXPECT_EQ(pattern_.Palette[97].Rgb[0], 0);
  EXPECT_EQ(pattern_.Palette[64].FlossName[0], GetText(text_key::kDefaultCycleThread));
  EXPECT_TRUE(pattern_.Palette[1].BrandCode[0].empty());
}

TEST_F(ColourTail, ColourListsInTheirOrder) {
  // Found for rose.dst although the case differs. Three values fill entries 1 to 3; entry 4 stays
  // 0, so a list is not topped up from the default cycle.
  ByteBuilder().U32(0x11).U32(0x22).U32(0x33).WriteTo(folder_.File("ROSE.Rgb"));
  ReadColorCompanions(pattern_, design_);
  EXPECT_EQ(pattern_.Palette[3].Rgb[0], 0x33);
  EXPECT_EQ(pattern_.Palette[4].Rgb[0], 0);
  EXPECT_EQ(pattern_.Palette[1].FlossName[0], GetText(text_key::kColourFileThread));

  ByteBuilder b;
  // Entry i gets the value i. ROSE.Rgb still lies in the folder, so 3 instead of 0x33 in entry 3
  // shows which file won.
  for (int i = 0; i < 500; ++i) b.U32(static_cast<std::uint32_t>(i + 1));
  b.WriteTo(folder_.File("rose.edr"));  // .edr before .rgb; at most 255
  ReadColorCompanions(pattern_, design_);
  EXPECT_EQ(pattern_.Palette[3].Rgb[0], 3);
  EXPECT_EQ(pattern_.Palette[255].Rgb[0], 255);
}

TEST_F(ColourTail, ColourTextFile) {
  // The first line gives the number of lines to read. In a colour line the first field and those
  // after the fourth are ignored, so the last line gives 0, 128, 0.
  ByteBuilder().Text("3\r\nx,255,0,0\r\nskipped\n,0,128,0,extra\n").WriteTo(folder_.File("rose.col"));
  ReadColorCompanions(pattern_, design_);
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], MakeColor(255, 0, 0));
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0);  // not "*,*,*,*": index used up
  EXPECT_EQ(pattern_.Palette[3].Rgb[0], MakeColor(0, 128, 0));

  // A fresh pattern, since the entries filled above would hide that nothing was read.
  PatternModel other;
  ByteBuilder().Text("three\r\n1,2,3,4\r\n").WriteTo(folder_.File("rose.col"));
  ReadColorCompanions(other, design_);
  EXPECT_EQ(other.Palette[1].Rgb[0], 0);  // nothing read, no cycle either

  ByteBuilder().Text("4\r\n1,2,3,4\r\n").WriteTo(folder_.File("rose.col"));  // runs out of lines
  // The one line present would give (2, 3, 4). The first default colour in its place shows that a
  // file shorter than its count is given up as a whole.
  ReadColorCompanions(other, design_);
  EXPECT_EQ(other.Palette[1].Rgb[0], MakeColor(0, 0, 128));
}

TEST_F(ColourTail, TenOColourFile) {
  const std::string design = folder_.File("rose.10o");
  auto write = [&](std::int16_t count) {
    ByteBuilder b;
    // The count stands at offset 79 and the records start at 130, each 31 + 4 + 8 = 43 bytes long.
    b.Zeros(79).I16(count).Zeros(130 - 81);
    b.FixedText("1147 Light Blue", 31).U32(0x0000FF).Zeros(8);
    b.FixedText("1800", 31).U32(0x00FF00).Zeros(8);
    b.Zeros(20);  // an incomplete third record
    b.WriteTo(folder_.File("rose.00o"));
  };
  write(0);  // the first record is read whatever the count
  ReadColorCompanions(pattern_, design);
  // The text is split at its first blank into number and name; a text without a blank, such as
  // 1800, is taken as the number.
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "1147");
  EXPECT_EQ(pattern_.Palette[1].FlossName[0], "Light Blue");
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], 0xFF);
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0);
  write(5);
  ReadColorCompanions(pattern_, design);
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[0], "1800");
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0xFF00);

  PatternModel other;
  write(-1);  // falls through to the next kinds
  ByteBuilder().U32(0x42).WriteTo(folder_.File("rose.edr"));
  ReadColorCompanions(other, design);
  EXPECT_EQ(other.Palette[1].Rgb[0], 0x42);
}

TEST_F(ColourTail, CompanionsAreFoundWithoutCaseInSortedOrder) {
  EXPECT_EQ(FindCompanionFile(design_, ".edr"), "");
  // Upper case sorts before lower case, so ROSE.EDR comes before Rose.edr. An exact match goes
  // before that order: rose.edr sorts last and still wins.
  ByteBuilder().U32(1).WriteTo(folder_.File("ROSE.EDR"));
  ByteBuilder().U32(2).WriteTo(folder_.File("Rose.edr"));
  EXPECT_EQ(fs::path(FindCompanionFile(design_, ".edr")).filename(), "ROSE.EDR");
  ByteBuilder().U32(3).WriteTo(folder_.File("rose.edr"));
  EXPECT_EQ(fs::path(FindCompanionFile(design_, ".edr")).filename(), "rose.edr");
  EXPECT_EQ(FindCompanionFile("", ".edr"), "");
  // Wildcard characters of the name stand for themselves.
  const std::string starred = folder_.File("r*[s].dst");
  // As a wildcard pattern r*[s] would match rxxs, and with only the star special also Rxx[s];
  // neither may be taken.
  ByteBuilder().U32(4).WriteTo(folder_.File("Rxx[s].edr"));
  ByteBuilder().U32(4).WriteTo(folder_.File("rxxs.edr"));
  EXPECT_EQ(FindCompanionFile(starred, ".edr"), "");
  ByteBuilder().U32(5).WriteTo(folder_.File("R*[S].EDR"));
  EXPECT_EQ(fs::path(FindCompanionFile(starred, ".edr")).filename(), "R*[S].EDR");
}

TEST_F(ColourTail, WorksheetThreadLines) {
  // The number after CC picks the palette entry, so the lines may come in any order and leave
  // gaps: here 3, 12 and 2.
  Worksheet("rose.txt",
            "Product Name: tulip\r\nCC1: Red Madeira Rayon 1\r\n"
            "Product Name: rose\r\nNumber of colors used in sewout: 3\r\nSize: 1 x 1\r\nStitches: 100\r\n"
            "CC3: Light Blue Madeira Rayon 147 - use metallic\r\n"
            "  CC12: Red Isacord 190 -  \r\n"
            "CC2: Black Madeira Rayon 310\r\n"
            "Author: Jane Author:\r\nCopyright: (c) 2024\r\n"
            "Product Name: violet\r\nCC1: Green Madeira Rayon 9\r\n");
  EXPECT_TRUE(ReadDesignWorksheet(pattern_, design_));
  const PaletteEntry& third = pattern_.Palette[3];
  // The name is everything before the brand, with its closing blank left on.
  EXPECT_EQ(third.FlossName[0], "Light Blue ");
  EXPECT_EQ(third.FlossNumber[0], "147");
  EXPECT_EQ(third.BrandCode[0], "MAD");
  EXPECT_EQ(third.LineDescription[0], "Madeira Rayon");
  EXPECT_EQ(third.BrandName[0], "Madeira");
  EXPECT_EQ(third.MakerBrandId, 5);
  EXPECT_EQ(third.CraftBrandId, 7);
  EXPECT_EQ(third.Rgb[0], 0x0A0B0C);
  // The symbol is 32 plus the entry's index: 32 + 3 = 35, and 34 for entry 2 in the completion
  // test below.
  EXPECT_EQ(third.SymbolCode, 35);
  EXPECT_EQ(third.SymbolFont, "Arial");
  // The text after the dash becomes a note led by the thread number. CC12 has only blanks after
  // its dash and adds none.
  EXPECT_EQ(pattern_.PatternNotes, "\r\n147: use metallic");
  EXPECT_EQ(pattern_.Palette[12].FlossNumber[0], "190");
  EXPECT_EQ(pattern_.Palette[12].BrandCode[0], "ISA");
  EXPECT_EQ(pattern_.Palette[12].LineDescription[0], "Isacord Polyester");
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0x010203);  // "310" finds "0310"
  EXPECT_TRUE(pattern_.Palette[1].BrandCode[0].empty());  // the other sections are not read
  // The label is removed also where it stands a second time.
  EXPECT_EQ(pattern_.PatternAuthor, "Jane");
  EXPECT_EQ(pattern_.PatternCopyright, "(c) 2024");
}

TEST_F(ColourTail, WorksheetFailures) {
  Worksheet("other.txt", "product name: ROSE\r\nCC1: Red Madeira Rayon 1\r\n");
  EXPECT_FALSE(ReadDesignWorksheet(pattern_, design_));  // found without case, section with case
  EXPECT_TRUE(pattern_.Palette[1].BrandCode[0].empty());

  // This sorts before other.txt and is picked although both are there. A bad line makes the result
  // false but does not stop the lines after it.
  Worksheet("b.txt", "Product Name: rose\r\nCC1: Red Unknown 1\r\nCC2: Red Madeira Rayon 0310\r\n");
  EXPECT_FALSE(ReadDesignWorksheet(pattern_, design_));  // an unknown brand
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0x010203);         // still filled

  // An entry number outside the palette is thrown, not reported through the result.
  Worksheet("a.txt", "Product Name: rose\r\nCC999: Red Madeira Rayon 1\r\n");  // sorted first
  EXPECT_THROW(ReadDesignWorksheet(pattern_, design_), std::out_of_range);
}

TEST_F(ColourTail, CompletionWithoutWorksheet) {
  pattern_.ColorCount = 2;
  pattern_.Palette[2].BrandCode[0] = "DMC";
  StitchReadState state;
  state.Start(65536, 0);
  MoveStitchPosition(state, 10, 10);
  MoveStitchPosition(state, 10, 10);
  // A design without a record is no design.
  EXPECT_THROW(CompleteStitchDesign(pattern_, state, design_, false), std::length_error);
  pattern_.EmbroideryStitches.Add({10, 10, 1, 0});
  EXPECT_TRUE(CompleteStitchDesign(pattern_, state, design_, false));
  // An entry without a brand gets CUS and its own index as number; entry 2 keeps the brand it had.
  EXPECT_EQ(pattern_.Palette[1].BrandCode[0], "CUS");
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "1");
  EXPECT_EQ(pattern_.Palette[1].MakerBrandId, 253);
  EXPECT_EQ(pattern_.Palette[1].LineDescription[0], GetText(text_key::kUnknownBrand));
  EXPECT_EQ(pattern_.Palette[2].BrandCode[0], "DMC");
  EXPECT_EQ(pattern_.Palette[2].SymbolCode, 34);
  EXPECT_EQ(pattern_.PatternWidth, 10);
}

TEST_F(ColourTail, CompletionWithoutCompanionsOrKeepingThreadNumbers) {
  ByteBuilder().U32(0x112233).U32(0x445566).WriteTo(folder_.File("rose.edr"));
  // The pattern is reset on each run, so the second does not start from what the first left.
  const auto complete = [&](const ColourTailOptions& options) {
    ResetPattern(pattern_);
    pattern_.ColorCount = 2;
    pattern_.Palette[1].Rgb[0] = 0x0A0B0C;
    pattern_.Palette[1].FlossNumber[0] = "A12";
    StitchReadState state;
    state.Start(65536, 0);
    MoveStitchPosition(state, 10, 10);
    pattern_.EmbroideryStitches.Add({10, 10, 1, 0});
    EXPECT_TRUE(CompleteStitchDesign(pattern_, state, design_, false, options));
  };
  complete({.UseCompanions = false});
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], 0x0A0B0C);  // the file's own colour stands
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "1");
  complete({.KeepFlossNumbers = true});
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], 0x112233);
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "A12");
  // Entry 2 had no number to keep, so it gets its index here too.
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[0], "2");
  EXPECT_EQ(pattern_.Palette[2].BrandCode[0], "CUS");
}

TEST(DesignWorksheet, StripLeadingZeros) {
  EXPECT_EQ(StripLeadingZeros("007"), "7");
  // One zero must stay, or the thread would lose its number altogether.
  EXPECT_EQ(StripLeadingZeros("000"), "0");
  EXPECT_EQ(StripLeadingZeros(""), "");
  EXPECT_EQ(StripLeadingZeros("0310"), "310");
  EXPECT_EQ(StripLeadingZeros("B5200"), "B5200");
}

}  // namespace
