// Kreuz colours snapped to the nearest DMC thread.
#include "formats/kreuz/kreuz_floss.h"

#include <gtest/gtest.h>

#include "kreuz_test_support.h"
#include "model/color_arithmetic.h"
#include "model/floss_tables.h"

namespace {

using KreuzFloss = KreuzTest;

// MatchKreuzFloss rewrites the palette entry in place: colour, number and name come from the
// chosen thread, so the file's 190, 50, 50 is gone from the entry afterwards.
TEST_F(KreuzFloss, TheNearestThreadReplacesTheColour) {
  pattern_.Palette[3].Rgb[0] = MakeColor(190, 50, 50);
  MatchKreuzFloss(pattern_, 3);
  const PaletteEntry& e = pattern_.Palette[3];
  EXPECT_EQ(e.BrandCode[0], "DMC");
  EXPECT_EQ(e.Rgb[0], MakeColor(199, 43, 59));
  EXPECT_EQ(e.FlossNumber[0], "321");
  EXPECT_EQ(e.FlossName[0], "Red");
  EXPECT_EQ(e.MakerBrandId, 0);
  EXPECT_EQ(e.CraftProductId, 1);
  EXPECT_EQ(e.CraftBrandId, 1);
  EXPECT_EQ(e.LineDescription[0], "DMC Stranded Cotton");
  EXPECT_EQ(e.SymbolFont, "Arial");
  // The symbol follows from the palette index, not from the thread: 3 + 32 = 35.
  EXPECT_EQ(e.SymbolCode, 35);
  EXPECT_EQ(e.BrandName[0], "");
  // The entry's own channels stay in the scratch values.
  EXPECT_EQ(ColorScratch().ColorY, ColorChannel(kChannelY, 190, 50, 50));
  EXPECT_EQ(ColorScratch().ColorCr, ColorChannel(kChannelCr, 190, 50, 50));
}

// An empty table gives no match, so the entry keeps its colour and name, and its own palette
// index, 12, becomes the floss number.
TEST_F(KreuzFloss, WithoutDmcThreadsTheColourIsKeptAsACustomThread) {
  UseDmcThreads({});
  pattern_.Palette[12].Rgb[0] = MakeColor(1, 2, 3);
  pattern_.Palette[12].FlossName[0] = "kept";
  // Thread indexes count from 1, which leaves 0 free to mean that nothing was found.
  EXPECT_EQ(NearestDmcIndex(pattern_, 12), 0);
  MatchKreuzFloss(pattern_, 12);
  const PaletteEntry& e = pattern_.Palette[12];
  EXPECT_EQ(e.BrandCode[0], "CUS");
  EXPECT_EQ(e.Rgb[0], MakeColor(1, 2, 3));
  EXPECT_EQ(e.FlossNumber[0], "12");
  EXPECT_EQ(e.FlossName[0], "kept");
  EXPECT_EQ(e.MakerBrandId, 253);
  EXPECT_EQ(e.CraftProductId, 254);
  EXPECT_EQ(e.CraftBrandId, 254);
  EXPECT_EQ(e.LineDescription[0], "Unknown Floss");
  EXPECT_EQ(e.SymbolCode, 44);
}

TEST_F(KreuzFloss, EqualDistancesKeepTheEarlierThread) {
  // Grey 100 lies 10 steps of Y from both greys, with equal chroma.
  pattern_.Palette[1].Rgb[0] = MakeColor(100, 100, 100);
  // The two greys are tried in both orders. Index 1 wins each time, so position decides a tie, not
  // whether the thread is lighter or darker.
  UseDmcThreads({{"A", "lighter", MakeColor(110, 110, 110)}, {"B", "darker", MakeColor(90, 90, 90)}});
  EXPECT_EQ(NearestDmcIndex(pattern_, 1), 1);
  UseDmcThreads({{"B", "darker", MakeColor(90, 90, 90)}, {"A", "lighter", MakeColor(110, 110, 110)}});
  EXPECT_EQ(NearestDmcIndex(pattern_, 1), 1);
  // Black comes first but lies farther away, so the search moves on to record 2 and then keeps it
  // against the equally near record 3.
  UseDmcThreads({{"C", "far", MakeColor(0, 0, 0)}, {"B", "darker", MakeColor(90, 90, 90)},
                 {"A", "lighter", MakeColor(110, 110, 110)}});
  EXPECT_EQ(NearestDmcIndex(pattern_, 1), 2);
}

TEST_F(KreuzFloss, OnlyTheSearchedRecordsCount) {
  UseDmcThreads({{"310", "Black", MakeColor(0, 0, 0)}, {"Blanc", "White", MakeColor(255, 255, 255)}});
  // This has to follow UseDmcThreads, which sets the count to the whole table, here 2. With 1 the
  // search ends after black, so the near-white 250 still gets index 1 although white is in record
  // 2.
  FlossTables().DmcSearchCount = 1;
  pattern_.Palette[1].Rgb[0] = MakeColor(250, 250, 250);
  EXPECT_EQ(NearestDmcIndex(pattern_, 1), 1);
}

}  // namespace
