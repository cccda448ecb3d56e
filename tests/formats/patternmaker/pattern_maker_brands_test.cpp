/*
 * Holds MapPatternMakerBrand against tables of expected brand names, codes, StitchCraft numbers
 * and line descriptions, one set for each possible brand byte. A test fills in a PaletteEntry's
 * brand byte and floss number, runs the mapping for thread 1 or 2 and looks at the fields it
 * wrote. Names, codes, lines and floss numbers are kept per thread, but the StitchCraft product
 * and brand belong to the entry as a whole, so the order of the calls matters. Further tests cover
 * rewritten floss numbers, symbol codes and thread numbers that do not exist.
 */
#include "formats/patternmaker/pattern_maker_brands.h"

#include <gtest/gtest.h>

#include <string>

#include "services/language_texts.h"

namespace {

class PatternMakerBrandTest : public ::testing::Test {
 protected:
  // Loads a single language text, which the tests expect as the line description of a byte that
  // has no line of its own. Without it that description could not be told from a missing text.
  void SetUp() override { Languages().LanguageTexts = ParseLanguageFile("6110\nUnknown line\n"); }
  void TearDown() override { Languages() = LanguageTextState{}; }

  // Builds an entry with one thread filled in and returns it after mapping. Threads count from 1
  // but the arrays from 0, so thread 2 uses index 1, and its brand byte goes through
  // BlendMakerBrandId() instead of MakerBrandId.
  static PaletteEntry Mapped(std::uint8_t brand, const std::string& number, int thread = 1) {
    PaletteEntry e;
    const std::size_t t = static_cast<std::size_t>(thread - 1);
    (thread == 1 ? e.MakerBrandId : e.BlendMakerBrandId()) = brand;
    // The number has to be in place before the mapping, which may rewrite it where it stands:
    // "white" becomes "Blanc" for DMC.
    e.FlossNumber[t] = number;
    MapPatternMakerBrand(e, thread);
    return e;
  }
};

// Both ends are included, and a single byte is written with first equal to last. The ranges do not
// overlap, so their order has no effect. Bytes in no range, such as 5, 9, 11 and 84, are expected
// to be named "Unknown".
struct NameRange {
  int first;
  int last;
  const char* name;
};

// Brand names by brand byte.
const NameRange kNameTable[] = {
    {0, 0, "DMC"},          {12, 12, "DMC"},          {63, 63, "DMC"},
    {86, 86, "DMC"},        {1, 1, "Anchor"},         {89, 89, "Anchor"},
    {2, 2, "Madeira"},      {16, 17, "Madeira"},      {3, 3, "J&P Coats"},
    {4, 4, "Caron Collection"}, {25, 30, "Caron Collection"}, {64, 65, "Caron Collection"},
    {6, 6, "Robison-Anton"}, {61, 61, "Robison-Anton"}, {7, 7, "Sulky"},
    {8, 8, "Brother"},      {80, 80, "Brother"},      {10, 10, "Janome"},
    {13, 15, "Mettler"},    {18, 21, "Kreinik"},      {45, 58, "Kreinik"},
    {22, 22, "Eterna"},     {59, 60, "Eterna"},       {23, 23, "Weeks Dye Works"},
    {24, 24, "The Gentle Art"}, {43, 43, "The Gentle Art"}, {31, 31, "Au ver \xC3\xA0 soie"},
    {32, 42, "Needle Necessities"}, {44, 44, "Ginnie Thompson"}, {62, 62, "Isacord"},
    {66, 69, "ARC"},        {70, 70, "Danish Flower"}, {71, 73, "Marathon"},
    {74, 75, "FUFU"},       {76, 78, "Kingstar"},     {79, 79, "Olde Willow"},
    {81, 81, "Rainbow Gallery"}, {82, 82, "PixelHobby"}, {83, 83, "Needlepoint"},
    {85, 85, "Coats Puppets"}, {87, 87, "Thread Gatherer"}, {88, 88, "Crescent Colours"},
    {200, 206, "Mill Hill"},
};

// One row per byte, since lines of one brand can differ in code and numbers: byte 0 is DMC with
// product 1, while byte 63 is DMR with product 10. Bytes 229, 251 and 253 have a row here but no
// range in the name table, so they get a line description under the name "Unknown".
struct LineRow {
  int byte;
  const char* code;
  int product;
  int brand;
  const char* line;
};

// Code, StitchCraft product and brand, and line by brand byte.
const LineRow kLineTable[] = {
    {0, "DMC", 1, 1, "DMC Stranded Cotton"},
    {1, "ANC", 1, 2, "Anchor"},
    {2, "MAD", 1, 6, "Madeira Classic"},
    {3, "JPC", 1, 3, "J&P Coats"},
    {4, "CAR", 254, 35, "Caron Collection"},
    {6, "ROB", 10, 254, "Robison-Anton Rayon"},
    {7, "SUL", 10, 254, "Sulky Rayon"},
    {8, "BRO", 254, 254, "Brother, Satin"},
    {10, "JAN", 254, 254, "Janome"},
    {12, "DMC", 254, 1, "DMC Machine Embroidery"},
    {13, "MET", 254, 254, "Mettler Silky Sheen"},
    {14, "MET", 254, 254, "Mettler Poly Sheen"},
    {15, "MET", 254, 254, "Mettler Embroidery"},
    {16, "MAD", 254, 6, "Madeira Poly Neon"},
    {17, "MAD", 10, 6, "Madeira Rayon"},
    {18, "KBF", 180, 27, "Kreinik Blending Filament"},
    {19, "KBR", 187, 27, "Kreinik Braid, Very Fine (#4)"},
    {20, "KRC", 186, 27, "Kreinik Cord"},
    {21, "KRC", 185, 27, "Kreinik Cable"},
    {22, "ETE", 168, 41, "Eterna Silk MiniTwist"},
    {23, "WDW", 4, 254, "Weeks Dye Works"},
    {24, "TGA", 254, 254, "The Gentle Art, Sampler Threads"},
    {25, "CAR", 254, 35, "Caron Collection, Wildflowers, HD"},
    {26, "CAR", 254, 35, "Caron Collection, Wildflowers, Solid"},
    {27, "CAR", 254, 35, "Caron Collection, Impressions, HD"},
    {28, "CAR", 254, 35, "Caron Collection, Impressions, Solid"},
    {29, "CAR", 254, 35, "Caron Collection, Watercolours"},
    {30, "CAR", 254, 35, "Caron Collection, Waterlilies"},
    {31, "AVS", 26, 29, "Au Ver A Soie, Soie d'Alger"},
    {32, "NEE", 254, 254, "Needle Necessities, Empress Silk"},
    {33, "NEE", 254, 254, "Needle Necessities, Empress Silk, OD"},
    {34, "NEE", 254, 254, "Needle Necessities, Floss, OD"},
    {35, "NEE", 254, 254, "Needle Necessities, French Wool, OD"},
    {36, "NEE", 254, 254, "Needle Necessities, Madras"},
    {37, "NEE", 254, 254, "Needle Necessities, Opalescence"},
    {38, "NEE", 254, 254, "Needle Necessities, Pearl 5, OD"},
    {39, "NEE", 254, 254, "Needle Necessities, Pearl 8, OD"},
    {40, "NEE", 254, 254, "Needle Necessities, Spring II, Solid"},
    {41, "NEE", 254, 254, "Needle Necessities, Spring II, SD"},
    {42, "NEE", 254, 254, "Needle Necessities, Velour 18, SD"},
    {43, "TGA", 254, 254, "The Gentle Art, Simply Shaker"},
    {44, "GIN", 1, 7, "Ginnie Thompson Flower Thread"},
    {45, "KBR", 188, 27, "Kreinik Braid, Fine (#8)"},
    {46, "KBR", 189, 27, "Kreinik Braid, Tapestry (#12)"},
    {47, "KBR", 190, 27, "Kreinik Braid, Fine (#16)"},
    {48, "KBR", 191, 27, "Kreinik Braid, Fine (#32)"},
    {49, "KRR", 192, 27, "Kreinik Ribbon, 1/8\""},
    {50, "KRR", 193, 27, "Kreinik Ribbon, 1/16\""},
    {51, "KRJ", 182, 27, "Kreinik Japan, #1"},
    {52, "KRJ", 183, 27, "Kreinik Japan, #5"},
    {53, "KRJ", 184, 27, "Kreinik Japan, #7"},
    {54, "KRM", 181, 27, "Kreinik Ombres"},
    {55, "KRS", 24, 27, "Kreinik Silk Mori"},
    {56, "KRS", 254, 27, "Kreinik Silk Mori, Milkpaint"},
    {57, "KRS", 25, 27, "Kreinik Silk Serica"},
    {58, "KRS", 15, 27, "Kreinik Silk Bella"},
    {59, "ETE", 254, 41, "Eterna Silk Silk Twist"},
    {60, "ETE", 169, 41, "Eterna Silk Stranded"},
    {61, "ROB", 254, 254, "Robison-Anton Polyester"},
    {62, "ISA", 254, 254, "Isacord"},
    {63, "DMR", 10, 1, "DMC Rayon"},
    {64, "CAR", 254, 35, "Caron Collection, Antica"},
    {65, "CAR", 254, 35, "Caron Collection, Rachel"},
    {66, "ARC", 254, 254, "ARC Polyester"},
    {67, "ARC", 10, 254, "ARC Rayon"},
    {68, "ARC", 13, 254, "ARC Mon-Rex Metallic"},
    {69, "ARC", 254, 254, "ARC Aurora Iridescent"},
    {70, "DAN", 3, 10, "Danish Flower Thread"},
    {71, "MAR", 13, 254, "Marathon Metallic"},
    {72, "MAR", 254, 254, "Marathon Polyester"},
    {73, "MAR", 10, 254, "Marathon Rayon"},
    {74, "FUF", 10, 254, "FUFU Rayon"},
    {75, "FUF", 254, 254, "FUFU Polyester"},
    {76, "KIN", 254, 254, "Kingstar Polyester (5K)"},
    {77, "KIN", 254, 254, "Kingstar Polyester (1K)"},
    {78, "KIN", 13, 254, "Kingstar Metallic"},
    {79, "OLW", 254, 254, "Olde Willow Stitchery"},
    {80, "BRO", 254, 254, "Brother, Country"},
    {81, "RGA", 254, 36, "Rainbow Gallery, Splendor"},
    {82, "PIX", 254, 254, "PixelHobby"},
    {83, "NEP", 254, 254, "Needlepoint, Inc."},
    {85, "COP", 254, 254, "Coats Puppets"},
    {86, "DMC", 2, 1, "DMC Tapestry Wool"},
    {87, "THG", 254, 254, "Thread Gatherer Silk'n Colors"},
    {88, "COP", 254, 254, "Crescent Colours"},
    {89, "ANC", 11, 2, "Anchor Marlitt"},
    {200, "MHG", 201, 23, "Mill Hill Beads (Glass)"},
    {201, "MHA", 202, 23, "Mill Hill Beads (Antique)"},
    {202, "MHE", 203, 23, "Mill Hill Beads (Petite)"},
    {203, "MHF", 204, 23, "Mill Hill Beads (Frosted)"},
    {204, "MHC", 213, 23, "Mill Hill Beads (Crayon)"},
    {205, "MHP", 212, 23, "Mill Hill Beads (Pebble)"},
    {206, "MHM", 254, 23, "Mill Hill Beads (Magnifica)"},
    {229, "CUS", 254, 254, "Custom Bead"},
    {251, "CUS", 251, 251, "Generic Colour"},
    {253, "CUS", 254, 254, "Custom Thread"},
};

// Covers all 256 byte values for both threads, 512 mappings, so a byte missing from the tables is
// checked for its fallback as strictly as a listed one.
TEST_F(PatternMakerBrandTest, EveryByteOfBothThreadsFollowsTheTables) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop. It
  // is narrowed when passed to Mapped.
  for (int byte = 0; byte < 256; ++byte) {
    std::string name = "Unknown";
    for (const NameRange& r : kNameTable)
      if (byte >= r.first && byte <= r.last) name = r.name;
    // The fallback for a byte without a row, replaced when the table has one. Byte 5 keeps it,
    // while byte 18 ends up with KBF, 180 and 27.
    LineRow row{byte, "CUS", 254, 254, "Unknown line"};
    for (const LineRow& r : kLineTable)
      if (r.byte == byte) row = r;
    for (int thread : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "byte " << byte << " thread " << thread);
      const std::size_t t = static_cast<std::size_t>(thread - 1);
      // The number 12 is neither a white nor an ecru number and has no letters, so it must come
      // through unchanged for each brand.
      const PaletteEntry e = Mapped(static_cast<std::uint8_t>(byte), "12", thread);
      EXPECT_EQ(e.BrandName[t], name);
      EXPECT_EQ(e.BrandCode[t], row.code);
      // Product and brand have no thread index. They are the same two fields whichever thread was
      // mapped.
      EXPECT_EQ(e.CraftProductId, row.product);
      EXPECT_EQ(e.CraftBrandId, row.brand);
      EXPECT_EQ(e.LineDescription[t], row.line);
      EXPECT_EQ(e.FlossNumber[t], "12");
      // The other thread is left alone.
      EXPECT_EQ(e.BrandCode[1 - t], "");
      // Mapped fills in one thread, so the other one's number must still be empty, just like its
      // code.
      EXPECT_EQ(e.FlossNumber[1 - t], "");
    }
  }
}

// The rewriting follows the code DMC rather than the brand name. Bytes 0, 12 and 86 carry that
// code and have their numbers rewritten, while byte 63 is named DMC too but has the code DMR and
// keeps its "1".
TEST_F(PatternMakerBrandTest, DmcWhiteAndEcruAreWrittenAsDmcWritesThem) {
  const PaletteEntry white = Mapped(0, "white");
  EXPECT_EQ(white.BrandName[0], "DMC");
  EXPECT_EQ(white.BrandCode[0], "DMC");
  EXPECT_EQ(white.CraftProductId, 1);
  EXPECT_EQ(white.CraftBrandId, 1);
  EXPECT_EQ(white.LineDescription[0], "DMC Stranded Cotton");
  EXPECT_EQ(white.FlossNumber[0], "Blanc");
  EXPECT_EQ(white.FlossName[0], "White");

  // Each of these is another way to write white, and letter case makes no difference. Together
  // with "white" above, four inputs lead to "Blanc".
  for (const char* number : {"0", "1", "WHITE"}) {
    const PaletteEntry e = Mapped(0, number);
    EXPECT_EQ(e.FlossNumber[0], "Blanc") << number;
    EXPECT_EQ(e.FlossName[0], "White") << number;
  }
  // The number 98 stands for ecru. Unlike white, it changes the number alone and leaves the floss
  // name empty.
  const PaletteEntry wool = Mapped(86, "98");
  EXPECT_EQ(wool.BrandCode[0], "DMC");
  EXPECT_EQ(wool.LineDescription[0], "DMC Tapestry Wool");
  EXPECT_EQ(wool.FlossNumber[0], "Ecru");
  EXPECT_EQ(wool.FlossName[0], "");
  // DMC's rayon has a code of its own, so its numbers stay.
  EXPECT_EQ(Mapped(63, "1").FlossNumber[0], "1");
  EXPECT_EQ(Mapped(63, "1").FlossName[0], "");
  // Machine embroidery threads are DMC as well.
  EXPECT_EQ(Mapped(12, "0").FlossNumber[0], "Blanc");
  // The blend thread of a DMC white.
  const PaletteEntry blend = Mapped(0, "white", 2);
  EXPECT_EQ(blend.FlossNumber[1], "Blanc");
  EXPECT_EQ(blend.FlossName[1], "White");
  // The white name must land in the blend's slot and not in that of the first thread.
  EXPECT_EQ(blend.FlossName[0], "");
}

// The first letter of each word becomes a capital and the others small. A hyphen starts a new
// word, so "SALMON-pink" gives "Salmon-Pink", and a letter before digits is raised as well. The
// brand makes no difference: "ecru" becomes "Ecru" for DMC and Anchor alike.
TEST_F(PatternMakerBrandTest, NumbersAreTitleCased) {
  EXPECT_EQ(Mapped(0, "b5200").FlossNumber[0], "B5200");
  EXPECT_EQ(Mapped(0, "ecru").FlossNumber[0], "Ecru");
  EXPECT_EQ(Mapped(1, "ecru").FlossNumber[0], "Ecru");
  EXPECT_EQ(Mapped(2, "SALMON-pink").FlossNumber[0], "Salmon-Pink");
}

// Byte 5 is in neither table and takes every fallback. Byte 251 has no name either, but it does
// have its own line text and the numbers 251 and 251 instead of 254.
TEST_F(PatternMakerBrandTest, UnknownAndGenericBytes) {
  const PaletteEntry five = Mapped(5, "12");
  EXPECT_EQ(five.BrandName[0], "Unknown");
  EXPECT_EQ(five.BrandCode[0], "CUS");
  EXPECT_EQ(five.CraftProductId, 254);
  EXPECT_EQ(five.CraftBrandId, 254);
  EXPECT_EQ(five.LineDescription[0], "Unknown line");
  const PaletteEntry generic = Mapped(251, "12");
  EXPECT_EQ(generic.BrandName[0], "Unknown");
  EXPECT_EQ(generic.BrandCode[0], "CUS");
  EXPECT_EQ(generic.CraftProductId, 251);
  EXPECT_EQ(generic.CraftBrandId, 251);
  EXPECT_EQ(generic.LineDescription[0], "Generic Colour");
  // The inch mark belongs to the description and has to survive as a plain double quote.
  EXPECT_EQ(Mapped(49, "12").LineDescription[0], "Kreinik Ribbon, 1/8\"");
}

// Each call overwrites the entry's product and brand. Thread 1 sets 180 and 27, then thread 2
// replaces them with DMC's 1 and 1, while the first thread's code KBF stays. Mapping the threads
// in the other order would leave Kreinik's numbers.
TEST_F(PatternMakerBrandTest, TheLastThreadMappedGivesTheEntrysStitchCraftNumbers) {
  PaletteEntry e;
  e.MakerBrandId = 18;  // Kreinik, 180 and 27
  e.FlossNumber[0] = "001";
  MapPatternMakerBrand(e, 1);
  EXPECT_EQ(e.CraftProductId, 180);
  MapPatternMakerBrand(e, 2);  // blend brand byte 0: DMC
  EXPECT_EQ(e.BrandCode[1], "DMC");
  EXPECT_EQ(e.CraftProductId, 1);
  EXPECT_EQ(e.CraftBrandId, 1);
  EXPECT_EQ(e.BrandCode[0], "KBF");
}

// A code outside 0 to 255 is replaced by 0, not cut down to its low byte: 300 would otherwise turn
// into 44 and -1 into 255. The cases sit on both sides of each limit.
TEST_F(PatternMakerBrandTest, SymbolCodesOutsideAByteBecomeZero) {
  // The first pair names its type so that the list's element type can be deduced; the plain braces
  // after it are then converted to that type.
  for (const auto& [code, kept] : {std::pair{300, 0}, {255, 255}, {0, 0}, {-1, 0}, {256, 0}}) {
    PaletteEntry e;
    e.SymbolCode = static_cast<std::int16_t>(code);
    MapPatternMakerBrand(e, 1);
    EXPECT_EQ(e.SymbolCode, kept) << code;
  }
}

// Checks the numbers right next to the valid ones, 0 and 3. Threads count from 1, so 0 is an error
// and not the first thread.
TEST_F(PatternMakerBrandTest, OnlyThreadsOneAndTwoExist) {
  PaletteEntry e;
  EXPECT_THROW(MapPatternMakerBrand(e, 3), std::out_of_range);
  EXPECT_THROW(MapPatternMakerBrand(e, 0), std::out_of_range);
}

}  // namespace
