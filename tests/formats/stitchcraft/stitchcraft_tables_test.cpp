/*
 * Checks the lookups that turn the file's brand, product, fabric and symbol numbers into names and
 * codes. StitchCraftBrandTable and StitchCraftFlossName change a palette entry in place, so the
 * helpers build an entry as the reader would, run one of them and return the result. The floss
 * names come from the global tables, which are loaded before each test and cleared after it.
 */
#include "formats/stitchcraft/stitchcraft_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/floss_tables.h"
#include "model/main_state.h"
#include "scc_test_tables.h"

namespace {

class StitchCraftTables : public ::testing::Test {
 protected:
  void SetUp() override { LoadSccTestTables(); }
  void TearDown() override { ClearSccTestTables(); }

  // An entry as the reader has it when it names the thread.
  static PaletteEntry Thread(int brand, int product, const std::string& number, std::uint16_t symbol = 0x4E41) {
    PaletteEntry e;
    e.CraftBrandId = static_cast<std::uint8_t>(brand);
    e.CraftProductId = static_cast<std::uint8_t>(product);
    e.FlossNumber[0] = number;
    // The entry first carries the raw symbol word; StitchCraftBrandTable later replaces it with
    // the character code, for example 0x4E41 with 65.
    e.SymbolCode = static_cast<std::int16_t>(symbol);
    return e;
  }
  // Runs only the name lookup, which may also rewrite the number.
  static PaletteEntry Named(int brand, int product, const std::string& number) {
    PaletteEntry e = Thread(brand, product, number);
    StitchCraftFlossName(e);
    return e;
  }
  static PaletteEntry Branded(int brand, int product) {
    PaletteEntry e = Thread(brand, product, "1");
    StitchCraftBrandTable(e);
    return e;
  }
};

TEST_F(StitchCraftTables, FabricTexts) {
  struct Case {
    int kind, maker;
    std::string text;
  };
  // Maker and kind are looked up separately. An unlisted kind keeps the maker's name and adds
  // "Unknown Type", while an unlisted maker puts the language text before the kind's name. The
  // pair 0, 0 counts as generic Aida.
  const Case cases[] = {
      {121, 251, "Generic Aida"},
      {0, 0, "Generic Aida"},
      {164, 17, "Zweigart Belfast Linen"},
      {200, 17, "Zweigart Unknown Type"},
      {121, 99, std::string(kUnknownText) + " Aida"},
      {166, 31, "Vaupel & Heilenback Dublin Linen"},
      {101, 5, "Semco Double Canvas"},
      {123, 16, "Charles Craft Soft Touch"},
  };
  for (const Case& c : cases) EXPECT_EQ(StitchCraftFabricText(c.kind, c.maker), c.text) << c.kind << "/" << c.maker;
}

TEST_F(StitchCraftTables, BrandAndProductRows) {
  struct Case {
    int brand, product;
    std::string code;
    int id;
    std::string name, line;
  };
  // A product can bring its own code and id: for brand 1, product 10 gives DMR and 63. Product 5
  // falls back to the brand's DMC and 0, with "Unknown Floss" as its line. Product 118 changes the
  // code but leaves the id at 0.
  const Case cases[] = {
      {1, 10, "DMR", 63, "DMC", "DMC Rayon"},
      {1, 5, "DMC", 0, "DMC", "Unknown Floss"},
      {1, 2, "DMC", 86, "DMC", "DMC Tapestry Wool"},
      {1, 118, "DLE", 0, "DMC", "DMC Light Effects"},
      {2, 11, "ANC", 89, "Anchor", "Anchor Marlitt"},
      {2, 45, "ANC", 1, "Anchor", "Anchor Metallic - Lamé"},
      {27, 100, "CUS", 253, "Kreinik", "Unknown Floss"},
      {27, 192, "KRR", 49, "Kreinik", "Kreinik Ribbon, 1/8\""},
      {23, 205, "MH1", 229, "Mill Hill", "Mill Hill Beads (Buggle Small)"},
      {41, 100, "ETE", 253, "Eterna", "Unknown Floss"},
      {41, 169, "ETE", 60, "Eterna", "Eterna Silk Stranded"},
      {51, 201, "MIY", 229, "Miyuki", "Unknown Floss"},
      {36, 137, "RGB", 81, "Rainbow Gallery", "Rainbow Gallery (Petite Treasure Braid)"},
      {36, 170, "RGA", 81, "Rainbow Gallery", "Rainbow Gallery (Splendor)"},
      {36, 1, "RGA", 81, "Rainbow Gallery", "Rainbow Gallery"},
      {29, 29, "AVS", 31, "Au ver à soie", "Au Ver A Soie, Soie Perlée"},
      {64, 9, "SAI", 253, "Brown Paper Packages", "Silk and Ivory"},
      {251, 0, "CUS", 251, "Unknown", "Generic Colour"},
      {253, 7, "CUS", 252, "Unknown", "Mixed Brands"},
      {254, 3, "CUS", 253, "Unknown", std::string(kUnknownText)},
  };
  for (const Case& c : cases) {
    const PaletteEntry e = Branded(c.brand, c.product);
    EXPECT_EQ(e.BrandCode[0], c.code) << c.brand << "/" << c.product;
    EXPECT_EQ(e.MakerBrandId, c.id) << c.brand << "/" << c.product;
    EXPECT_EQ(e.BrandName[0], c.name) << c.brand << "/" << c.product;
    EXPECT_EQ(e.LineDescription[0], c.line) << c.brand << "/" << c.product;
    // The entries come without a font, so the default is filled in.
    EXPECT_EQ(e.SymbolFont, "Arial");
  }
}

TEST_F(StitchCraftTables, UnlistedBrandBytesSetNothingButTheDefaults) {
  std::set<int> listed;
  // The gaps left by these ranges are 0, 16, 17, 54 to 59, 65, 70 to 249, 252 and 255.
  for (int b = 1; b <= 15; ++b) listed.insert(b);
  for (int b = 18; b <= 53; ++b) listed.insert(b);
  for (int b = 60; b <= 64; ++b) listed.insert(b);
  for (int b = 66; b <= 69; ++b) listed.insert(b);
  for (int b : {250, 251, 253, 254}) listed.insert(b);
  // The counter is an int because a byte could never pass 255 and the loop would not end.
  for (int b = 0; b <= 255; ++b) {
    EXPECT_EQ(FindStitchCraftBrand(static_cast<std::uint8_t>(b)) != nullptr, listed.contains(b)) << b;
    if (listed.contains(b)) continue;
    PaletteEntry e = Thread(b, 1, "1");
    // Set beforehand to show that an unlisted brand leaves the name alone, while code, id and line
    // get their defaults.
    e.BrandName[0] = "kept";
    StitchCraftBrandTable(e);
    EXPECT_EQ(e.BrandCode[0], "CUS") << b;
    EXPECT_EQ(e.MakerBrandId, 253) << b;
    EXPECT_EQ(e.BrandName[0], "kept") << b;
    EXPECT_EQ(e.LineDescription[0], "Unknown Floss") << b;
  }
  // Each listed byte was found above, so equal sizes also mean that no brand has two rows.
  EXPECT_EQ(StitchCraftBrands().size(), listed.size());
}

TEST_F(StitchCraftTables, EveryRowHasAThreeLetterCodeOrLeavesItToItsProducts) {
  for (const StitchCraftBrandRow& brand : StitchCraftBrands()) {
    EXPECT_TRUE(brand.Code.size() == 3 || brand.Code.empty()) << int(brand.Brand);
    EXPECT_FALSE(brand.Name.empty()) << int(brand.Brand);
    for (const StitchCraftProductRow& product : brand.Products) {
      EXPECT_TRUE(product.Code.size() == 3 || product.Code.empty()) << int(brand.Brand) << "/" << int(product.Product);
      // A brand without a code has nothing for its products to fall back on, so each of them must
      // bring one.
      if (brand.Code.empty()) {
        EXPECT_FALSE(product.Code.empty()) << int(brand.Brand);
      }
    }
  }
}

TEST_F(StitchCraftTables, KeptFontAndSymbolWords) {
  PaletteEntry e = Thread(1, 1, "310", 0x4E41);
  // A font that is already set stays; only the symbol word is converted.
  e.SymbolFont = "Symbols";
  StitchCraftBrandTable(e);
  EXPECT_EQ(e.SymbolFont, "Symbols");
  EXPECT_EQ(e.SymbolCode, 65);

  EXPECT_EQ(StitchCraftSymbolCode(0x4E41), 65);
  // Words are counted from 0x4E00 and the result is held within 33 to 255: this word gives 0 and
  // is raised to 33, and 0x5000 gives 512 and is lowered to 255.
  EXPECT_EQ(StitchCraftSymbolCode(0x4E00), 33);
  EXPECT_EQ(StitchCraftSymbolCode(0x5000), 255);
  EXPECT_EQ(StitchCraftSymbolCode(0x4E20 + 1), 33);  // the writer's 20001
  EXPECT_EQ(StitchCraftSymbolCode(0x4E20 + 100), 132);
  EXPECT_EQ(StitchCraftSymbolCode(0), 33);
  // Words far below the base give the lowest code instead of an overflow.
  for (std::uint16_t word : {0x8000, 0xA000, 0xCDFF, 0xFFFF})
    EXPECT_EQ(StitchCraftSymbolCode(static_cast<std::int16_t>(word)), 33) << word;
}

TEST_F(StitchCraftTables, FlossNamesFromTheBrandTables) {
  struct Case {
    int brand, product;
    std::string number;
    std::string number_after, name;
  };
  // Brand and product together choose the table: brand 5 finds no "21", although another brand's
  // table has it. For product 141 the L is left out of the search, so L5 finds record 5, and L0 is
  // renamed LEcru. DMC "blanc" becomes "White" and not the table's "Snow white", so that name is
  // fixed. Anchor "White" is looked up as number 1.
  const Case cases[] = {
      {1, 1, "310", "310", "Black"},
      {1, 116, "ecru", "Ecru", "Ecru"},
      {1, 1, "blanc", "Blanc", "White"},
      {1, 141, "L5", "L5", "Grey linen"},
      {1, 141, "L0", "LEcru", "Natural linen"},
      {1, 141, "", "", "No Description"},
      {1, 7, "310", "310", "No Description"},  // pearl cotton: no table
      {2, 1, "White", "1", "Snow"},
      {2, 1, "403", "403", "Black"},
      {2, 2, "8000", "8000", "Wool white"},
      {2, 7, "403", "403", "No Description"},
      {3, 13, "8001", "8001", "Coats white"},
      {4, 2, "991", "991", "Bright white"},
      {6, 99, "2400", "2400", "Madeira black"},
      {8, 5, "21", "21", "Gold"},
      {5, 14, "21", "21", "No Description"},
      {1, 1, "9999", "9999", "No Description"},
  };
  for (const Case& c : cases) {
    const PaletteEntry e = Named(c.brand, c.product, c.number);
    EXPECT_EQ(e.FlossNumber[0], c.number_after) << c.brand << "/" << c.product << " " << c.number;
    EXPECT_EQ(e.FlossName[0], c.name) << c.brand << "/" << c.product << " " << c.number;
  }
}

TEST_F(StitchCraftTables, NameNotFoundKeepsAGivenName) {
  // Number 77 is not in the Anchor table; "No Description" is only for entries that have no name
  // yet.
  PaletteEntry e = Thread(2, 1, "77");
  e.FlossName[0] = "Given";
  StitchCraftFlossName(e);
  EXPECT_EQ(e.FlossName[0], "Given");
}

TEST_F(StitchCraftTables, WithoutTheDmcTableOnlyBlancIsNamed) {
  // Both the flag and the records go, as when no DMC table was loaded. "blanc" keeps its name
  // because that one does not come from the table.
  MainState().DmcTableFound = false;
  FlossTables().DmcFlossTable.Clear();
  EXPECT_EQ(Named(1, 1, "310").FlossName[0], "No Description");
  EXPECT_EQ(Named(1, 1, "blanc").FlossName[0], "White");
}

}  // namespace
