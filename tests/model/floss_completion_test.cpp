/*
 * Checks how CompleteFlossEntry fills in a palette entry from a brand code and a thread number. It
 * looks up the brand for its ids and texts, then finds the thread in that brand's table for its
 * name, and may correct the brand code or the spelling of the number on the way. The fixture fills
 * the global floss tables with a few threads, so each expected name can be traced to one table
 * row.
 */
#include "model/floss_completion.h"

#include <gtest/gtest.h>

#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

// Builds a brand table together with the sort index that lookups need.
OneBasedList<BrandFlossEntry> Table(std::initializer_list<std::pair<const char*, const char*>> entries) {
  OneBasedList<BrandFlossEntry> table;
  for (const auto& [number, name] : entries) table.Add({number, name, 0});
  // Sort index by ordinal order of the numbers.
  std::vector<std::int16_t> order;
  for (int i = 1; i <= table.Count(); ++i) order.push_back(static_cast<std::int16_t>(i));
  std::sort(order.begin(), order.end(), [&](int a, int b) { return table[a].FlossNumber < table[b].FlossNumber; });
  // SortIndex at position i names the entry that comes i-th in order, not the rank of entry i.
  // Numbers b, c, a would give 3, 1, 2. The order is by characters, so 10 comes before 5.
  for (int i = 1; i <= table.Count(); ++i) table[i].SortIndex = order[static_cast<std::size_t>(i - 1)];
  return table;
}

class CompleteFlossEntryTest : public testing::Test {
 protected:
  // The tables are replaced whole and entry 1 is cleared, so a test can call this again midway to
  // start afresh.
  void SetUp() override {
    FlossTables() = FlossTableState{};
    FlossTableState& t = FlossTables();
    for (const char* code : {"ANC", "ANW", "DMC", "DML", "RAJ"}) {
      // The ids are the same for each brand, but the texts contain the code, so they show which
      // brand was found.
      t.FlossBrands.Add({code, 7, 8, 9, std::string(code) + " line", std::string(code) + " short"});
    }
    // The codes above are already in ascending order, so the order list is simply 1 to 5.
    for (int i = 1; i <= t.FlossBrands.Count(); ++i) t.FlossBrandOrder.Add(static_cast<std::int16_t>(i));
    DmcFlossRecord record;
    record.NumberText = "310";
    t.DmcFlossTable.Add(record);
    record.NumberText = "Blanc";
    t.DmcFlossTable.Add(record);
    t.DmcFlossNames.Add("Black");
    // The lookup of Blanc is expected to give White, so Bright in a result would mean that the
    // plain table name was used.
    t.DmcFlossNames.Add("Bright");
    t.DmcFlossOrder.Add(1);
    t.DmcFlossOrder.Add(2);
    MainState().DmcTableFound = true;
    t.AnchorFlossTable() = Table({{"1", "Snow"}});
    t.AnchorAltFlossTable() = Table({{"8000", "Wool"}});
    t.DmcLightEffectsTable() = Table({{"0", "Natural linen"}, {"5", "Grey linen"}});
    t.RajmahalFlossTable() = Table({{"0", "Ecru silk"}});
    Languages().LanguageTexts = ParseLanguageFile("6110\nUnknown brand\n");
    Setting().ShwHKeys = true;
    pattern_.Palette[1] = PaletteEntry{};
    // No second colour means no blend thread, so its name is not looked up until a test sets one.
    entry().Rgb[1] = kNoColor;
  }
  PaletteEntry& entry() { return pattern_.Palette[1]; }
  void Thread(const char* brand, const char* number, const char* name = "") {
    entry().BrandCode[0] = brand;
    entry().FlossNumber[0] = number;
    entry().FlossName[0] = name;
  }
  PatternModel pattern_;
};

TEST_F(CompleteFlossEntryTest, BrandDetails) {
  Thread("ANC", "1");
  entry().BrandCode[1] = "ANC";
  // With true, the brand details are filled for both threads but no name is looked up, although
  // number 1 is Snow in the table.
  CompleteFlossEntry(pattern_, 1, true);
  EXPECT_EQ(entry().MakerBrandId, 7);
  EXPECT_EQ(entry().CraftProductId, 8);
  EXPECT_EQ(entry().CraftBrandId, 9);
  EXPECT_EQ(entry().LineDescription[0], "ANC line");
  EXPECT_EQ(entry().LineDescription[1], "ANC line");
  EXPECT_EQ(entry().BrandName[0], "ANC short");
  EXPECT_EQ(entry().FlossName[0], "");  // brand only

  Thread("XYZ", "1");
  CompleteFlossEntry(pattern_, 1, true);
  // A brand missing from the table becomes CUS with fixed ids, and its description comes from
  // language text 6110.
  EXPECT_EQ(entry().BrandCode[0], "CUS");
  EXPECT_EQ(entry().MakerBrandId, 253);
  EXPECT_EQ(entry().CraftProductId, 254);
  EXPECT_EQ(entry().CraftBrandId, 254);
  EXPECT_EQ(entry().LineDescription[0], "Unknown brand");
  EXPECT_EQ(entry().BrandName[0], "Unknown");
}

TEST_F(CompleteFlossEntryTest, ThreadNames) {
  struct Case {
    const char* brand;
    const char* number;
    const char* old_name;
    const char* brand_after;
    const char* number_after;
    const char* name_after;
  };
  // L5 under DMC is found as 5 in the light effects table, so the brand turns into DML while the
  // number keeps its L. Number 0 is written as Ecru there and in the RAJ table. ANC 8000 is found
  // in the alternative Anchor table and becomes ANW. When nothing is found an old name stays, and
  // an empty one becomes No Description.
  const Case cases[] = {
      {"DMC", "310", "", "DMC", "310", "Black"},
      {"DMC", "blanc", "", "DMC", "Blanc", "White"},
      {"DMC", "L5", "", "DML", "L5", "Grey linen"},
      {"DMC", "L0", "", "DML", "LEcru", "Natural linen"},
      {"DMC", "999", "Kept", "DMC", "999", "Kept"},
      {"DMC", "999", "", "DMC", "999", "No Description"},
      {"ANC", "1", "", "ANC", "1", "Snow"},
      {"ANC", "8000", "", "ANW", "8000", "Wool"},
      {"RAJ", "ecru", "", "RAJ", "Ecru", "Ecru silk"},
      {"MAD", "1", "", "CUS", "1", "No Description"},
  };
  for (const Case& c : cases) {
    // Each row changes the entry's brand, number and name, so the next one needs a fresh start.
    SetUp();
    Thread(c.brand, c.number, c.old_name);
    CompleteFlossEntry(pattern_, 1, false);
    EXPECT_EQ(entry().BrandCode[0], c.brand_after) << c.number;
    EXPECT_EQ(entry().FlossNumber[0], c.number_after) << c.number;
    EXPECT_EQ(entry().FlossName[0], c.name_after) << c.number;
    EXPECT_EQ(entry().SymbolFont, "Arial");
  }
  // The second pass gives the new brand's details.
  SetUp();
  Thread("ANC", "8000");
  CompleteFlossEntry(pattern_, 1, false);
  EXPECT_EQ(entry().LineDescription[0], "ANW line");
}

TEST_F(CompleteFlossEntryTest, BlendThreadOnlyWithItsColour) {
  Thread("DMC", "310");
  entry().BrandCode[1] = "DMC";
  entry().FlossNumber[1] = "Blanc";
  CompleteFlossEntry(pattern_, 1, false);
  EXPECT_EQ(entry().FlossName[1], "");
  // A colour makes the second thread count, and the same call now fills in its name.
  entry().Rgb[1] = 0xFFFFFF;
  CompleteFlossEntry(pattern_, 1, false);
  EXPECT_EQ(entry().FlossName[1], "White");
  EXPECT_EQ(entry().LineDescription[1], "DMC line");
}

TEST_F(CompleteFlossEntryTest, DmcNamesNeedTheDmcTable) {
  // Number 310 is still in the table, so keeping Old shows that this flag alone turns off the DMC
  // lookup.
  MainState().DmcTableFound = false;
  Thread("DMC", "310", "Old");
  CompleteFlossEntry(pattern_, 1, false);
  EXPECT_EQ(entry().FlossName[0], "Old");
}

}  // namespace
