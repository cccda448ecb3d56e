// DigiStitch brands and thread numbers.
#include "formats/digistitch/digistitch_floss.h"

#include <gtest/gtest.h>

#include "digistitch_file_builder.h"
#include "digistitch_test_support.h"

namespace {

using DigiStitchFloss = DigiStitchTest;

// The brand text is matched against the small table loaded by SetUp, after trailing blanks are
// removed. Case matters, so "anchor" falls back to CUS just like an empty field or an unlisted
// brand, and takes the placeholder ids 253 and 254.
TEST_F(DigiStitchFloss, BrandFieldsNameTheBrand) {
  struct Case {
    const char* field;
    const char* code;
  };
  const Case cases[] = {
      {"Anchor          ", "ANC"},  // blanks are cleaned off first
      {"anchor", "CUS"},            // compared exactly
      {"DMC", "DMC"},
      {"J&P Coats", "JPC"},
      {"Madeira", "CUS"},
      {"", "CUS"},
  };
  ptn::File file;
  file.At(1, 1) = {1, {0, 0, 0, 0}};
  file.At(4, 3) = {1, {0, 0, 0, 0}};
  for (const Case& c : cases) file.Records.push_back({1, 0, 65, "name", "7", c.field});
  ASSERT_TRUE(Read(ptn::Build(file)));
  // Record i fills entry i + 1, because entry 0 belongs to the fabric.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(pattern_.Palette[i + 1].BrandCode[0], cases[i].code) << '"' << cases[i].field << '"';
  EXPECT_EQ(pattern_.Palette[1].LineDescription[0], "Anchor Stranded Cotton");
  EXPECT_EQ(pattern_.Palette[2].MakerBrandId, 253);
  EXPECT_EQ(pattern_.Palette[2].CraftProductId, 254);
  EXPECT_EQ(pattern_.Palette[2].CraftBrandId, 254);
  EXPECT_EQ(pattern_.Palette[2].LineDescription[0], "Unknown brand");
  EXPECT_EQ(pattern_.Palette[2].BrandName[0], "Unknown");
  EXPECT_EQ(pattern_.Palette[4].BrandName[0], "J&P Coats");
}

// The first and third cases differ only in brand: number 1 becomes Blanc for DMC and stays 1 for
// ANC. Elsewhere just the number is title-cased, b5200 to B5200, and the name is left alone.
TEST_F(DigiStitchFloss, ThreadNumbersAreTitleCasedAndDmcWhiteAndEcruNamed) {
  struct Case {
    const char* brand;
    const char* number;
    const char* name;
    const char* fixed_number;
    const char* fixed_name;
  };
  const Case cases[] = {
      {"DMC", "1", "white", "Blanc", "White"},
      {"DMC", "2", "ecru", "Ecru", "Ecru"},
      {"ANC", "1", "white", "1", "white"},
      {"DMC", "b5200", "snow", "B5200", "snow"},
      {"DMC", "310", "Black", "310", "Black"},
  };
  for (const Case& c : cases) {
    PaletteEntry& e = pattern_.Palette[5];
    // Each case starts from a blank entry, so no field survives from the case before; the
    // reference then shows what the fix changed in place.
    e = PaletteEntry{};
    e.BrandCode[0] = c.brand;
    e.FlossNumber[0] = c.number;
    e.FlossName[0] = c.name;
    FixDigiStitchFloss(pattern_, 5);
    EXPECT_EQ(e.FlossNumber[0], c.fixed_number) << c.brand << " " << c.number;
    EXPECT_EQ(e.FlossName[0], c.fixed_name) << c.brand << " " << c.number;
  }
}

}  // namespace
