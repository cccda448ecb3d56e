// The floss palette editor through the dispatcher on the fake window, with
// palette files written into a temporary floss folder: the proposals, the
// changes to one palette entry, Show, and the editor without a row, a
// palette or colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/command_state.h"
#include "drawing/colour_key.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "palette_fakes.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace palette_test {
namespace {

// Drives the editor as a user would. The fake controls raise no events, so the helpers first set
// the view's field and then call the editor's handler, in the order a real control would.
class PaletteEditorTest : public PaletteTest {
 protected:
  // The base SetUp must come first: it clears the floss tables that WriteBrands fills and sets the
  // folder the palettes are written to.
  void SetUp() override {
    PaletteTest::SetUp();
    WriteStandardPalettes();
    WriteBrands();
  }
  // Opens the information panel, selects a row, then the editor.
  void OpenEditor(const PatternModel& pattern, int row = 1) {
    Load(pattern);
    Click(4);
    // Set directly in place of a click on the page. It is a legend row counted from 1, which
    // differs from the palette entry number once unused colours are left out.
    Commands().PaletteSelectedRow = static_cast<std::int16_t>(row);
    Click(26);
  }
  std::string PaletteName() const {
    return win_.view.palette >= 0 ? win_.view.palettes[static_cast<std::size_t>(win_.view.palette)].DisplayName : "";
  }
  // Looks the palette up by display name, not by brand code. FAIL ends only this helper, so after
  // an unknown name the test records the failure and runs on.
  void ChoosePalette(const std::string& name) {
    for (std::size_t i = 0; i < view().palettes.size(); ++i) {
      if (view().palettes[i].DisplayName == name) {
        view().palette = static_cast<int>(i);
        EditorPaletteChosen(view(), Pattern(), static_cast<int>(i));
        return;
      }
    }
    FAIL() << name;
  }
  // Searches the colours listed at the moment, so the palette has to be chosen first.
  void ChooseColour(const std::string& code) {
    for (std::size_t i = 0; i < view().colours.size(); ++i) {
      if (view().colours[i].Code == code) {
        view().colour = static_cast<int>(i);
        EditorColourChosen(view(), Pattern(), static_cast<int>(i));
        return;
      }
    }
    FAIL() << code;
  }
  void Lock() {
    view().locked = true;
    EditorLockedChanged(view(), Pattern(), true);
  }
};

// Each colour has a full stitch, so legend rows 1 to 3 are also palette entries 1 to 3, even when
// only used colours are listed.
PatternModel ThreeColours() {
  ModelBuilder b;
  b.Chart(10, 10)
      .AddColor(1, "DMC", "310", 0x000000, "Black").Full(1, 1, 1)
      .AddColor(2, "DMC", "321", 0x3A21C7, "Red").Full(2, 1, 2)
      .AddColor(3, "DMC", "B5200", 0xFFFFFF, "Snow White").Full(3, 1, 3);
  return b.Build();
}

TEST_F(PaletteEditorTest, OpensOnTheRowChosenWithThePaletteOfItsBrand) {
  OpenEditor(ThreeColours());
  EXPECT_TRUE(win_.panels[8].shown);
  EXPECT_FALSE(win_.panels[2].shown);
  EXPECT_EQ(Commands().PaletteSelectedRow, 1);
  EXPECT_EQ(win_.page_buttons_panel, 8);
  EXPECT_EQ(view().methods.size(), 2u);
  EXPECT_TRUE(view().methods_enabled);
  // Palettes in name order, whatever the files are called.
  ASSERT_EQ(view().palettes.size(), 3u);
  EXPECT_EQ(view().palettes[0].DisplayName, "Anchor");
  EXPECT_EQ(view().palettes[1].DisplayName, "Brother");
  EXPECT_EQ(view().palettes[2].DisplayName, "DMC");
  EXPECT_EQ(PaletteName(), "DMC");
  EXPECT_EQ(view().ColourCode(), "310");
  // Apply is off because the proposed DMC 310 is what the entry already holds; Remove (28) is off
  // because there is no blend.
  EXPECT_FALSE(view().buttons[27]);
  EXPECT_FALSE(view().buttons[28]);
  EXPECT_TRUE(view().buttons[29]);
  EXPECT_FALSE(view().locked);
  EXPECT_TRUE(view().locked_enabled);
  EXPECT_FALSE(view().previous_enabled);
  EXPECT_TRUE(view().next_enabled);
  // The list is sorted by code without regard to case.
  ASSERT_EQ(view().colours.size(), 5u);
  // Codes compare as text, digits before letters: 310, 321, 3865, B5200, White, although 3865
  // comes first in the file.
  EXPECT_EQ(view().colours[0].Code, "310");
  EXPECT_EQ(view().colours[2].Code, "3865");
  EXPECT_EQ(view().colours[3].Code, "B5200");
  EXPECT_EQ(view().colours[4].Code, "White");
  EXPECT_EQ(win_.calls.back(), "PointerTo 4");
}

TEST_F(PaletteEditorTest, ALockedOtherPaletteProposesTheNearestColour) {
  OpenEditor(ThreeColours(), 2);
  EXPECT_EQ(view().ColourCode(), "321");
  Lock();
  ChoosePalette("Anchor");
  // 9046 and 9047 lie at the same distance: the earlier in the list wins.
  EXPECT_EQ(view().ColourCode(), "9046");
  EXPECT_TRUE(view().buttons[27]);
  // Stepping with Locked keeps the palette.
  Click(5);
  EXPECT_EQ(Commands().PaletteSelectedRow, 1);
  EXPECT_EQ(PaletteName(), "Anchor");
  EXPECT_EQ(view().ColourCode(), "403");
  EXPECT_EQ(win_.calls.back(), "PointerTo 6");  // Previous is now disabled
  // Unlocked, a step takes the brand's palette again.
  view().locked = false;
  EditorLockedChanged(view(), Pattern(), false);
  // Clearing Locked already brings the brand's palette back for the current row, before any step
  // is made.
  EXPECT_EQ(PaletteName(), "DMC");
  Click(6);
  EXPECT_EQ(PaletteName(), "DMC");
  EXPECT_EQ(view().ColourCode(), "321");
}

TEST_F(PaletteEditorTest, NearestColourSkipsColourlessItemsAndTakesTheFirstOfEqualOnes) {
  const std::vector<PaletteListItem> items{
      {"a", "", kNoColor}, {"b", "", 0x000010}, {"c", "", 0x000008}, {"d", "", 0x000008}};
  // Items 2 and 3 both match exactly, so a later item must be strictly nearer to replace an
  // earlier one.
  EXPECT_EQ(NearestPaletteItem(0x000008, items), 2);
  // 0x000010 is nearer to white than 0x000008: the lowest byte is 239 away instead of 247, the
  // other bytes are equal.
  EXPECT_EQ(NearestPaletteItem(0xFFFFFF, items), 1);
  const std::vector<PaletteListItem> none{{"a", "", kNoColor}, {"b", "", kNoColor}};
  // With nothing to compare the answer is 0, not -1, even for an empty list, so a caller must
  // check the size before using it as an index.
  EXPECT_EQ(NearestPaletteItem(0x123456, none), 0);
  EXPECT_EQ(NearestPaletteItem(0x123456, {}), 0);
}

TEST_F(PaletteEditorTest, ApplyWritesTheThreadOfAListedBrand) {
  OpenEditor(ThreeColours(), 2);
  Lock();
  ChoosePalette("Anchor");
  Click(27);
  const PaletteEntry& e = Entry(2);
  EXPECT_EQ(e.BrandCode[0], "ANC");
  EXPECT_EQ(e.FlossNumber[0], "9046");
  EXPECT_EQ(e.FlossName[0], "Red");
  EXPECT_EQ(e.Rgb[0], 0x3A21C5);
  EXPECT_EQ(e.BrandName[0], "Anchor");
  EXPECT_EQ(e.LineDescription[0], "Anchor Stranded Cotton");
  // The three ids 2, 3 and 4 come from the ANC row that WriteBrands adds; the palette file itself
  // holds no ids.
  EXPECT_EQ(e.MakerBrandId, 2);
  EXPECT_EQ(e.CraftProductId, 3);
  EXPECT_EQ(e.CraftBrandId, 4);
  EXPECT_TRUE(Commands().PaletteChangesPending);
  // The entry now equals the proposal, so there is nothing left to apply.
  EXPECT_FALSE(view().buttons[27]);
  // Counted from the start of the test, so opening, locking and choosing a palette must not redraw
  // the pattern; Apply does so once.
  EXPECT_EQ(win_.Count("ShowLoadedPattern"), 1);
  EXPECT_EQ(win_.calls.back(), "PointerTo 6");
  // Closing draws the change and tells once.
  Click(4);
  EXPECT_FALSE(win_.panels[8].shown);
  EXPECT_EQ(win_.Count("ShowLoadedPattern"), 2);
  EXPECT_EQ(messages_.shown.back(), message_code::kPaletteSymbolsApplied);
}

// BRP has a palette file but no row in the brand list, which leads to the Unknown name and the ids
// 253 and 254.
TEST_F(PaletteEditorTest, AnUnlistedBrandIsUnknownAndAColourlessThreadWhite) {
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "CUS", "5", 0xFFFFFF).Stitch(1, 1, 1);
  OpenEditor(b.Build());
  // A machine design: the first thread only, the combo disabled; CUS
  // proposes the Brother palette.
  EXPECT_EQ(view().methods.size(), 1u);
  EXPECT_FALSE(view().methods_enabled);
  EXPECT_EQ(PaletteName(), "Brother");
  Lock();
  ChoosePalette("Anchor");
  // White is nearest to the colourless item, which is never proposed.
  EXPECT_NE(view().ColourCode(), "1");
  ChoosePalette("Brother");
  Click(27);
  // The reference is kept across the second Apply, which changes the same entry in place.
  PaletteEntry& e = Entry(1);
  EXPECT_EQ(e.BrandCode[0], "BRP");
  EXPECT_EQ(e.BrandName[0], "Unknown");
  EXPECT_EQ(e.MakerBrandId, 253);
  EXPECT_EQ(e.CraftProductId, 254);
  EXPECT_EQ(e.CraftBrandId, 254);
  EXPECT_EQ(e.LineDescription[0], GetText(text_key::kUnknownBrand));
  ChoosePalette("Anchor");
  ChooseColour("1");
  EXPECT_TRUE(view().buttons[27]);
  Click(27);
  EXPECT_EQ(e.FlossNumber[0], "1");
  // The Brother Apply left 800's 0x2020E0 here, the nearer of its two colours to white, so this
  // white comes from the second Apply and not from the original entry.
  EXPECT_EQ(e.Rgb[0], 0xFFFFFF);
}

TEST_F(PaletteEditorTest, ACustomColourOfAChartProposesDmc) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "CUS", "", 0x3A21C7).Full(1, 1, 1);
  OpenEditor(b.Build());
  EXPECT_EQ(PaletteName(), "DMC");
  EXPECT_EQ(view().ColourCode(), "321");
  // The colour matches 321 exactly, but brand and number differ from the entry's CUS and empty
  // number, and that is enough to enable Apply.
  EXPECT_TRUE(view().buttons[27]);
}

TEST_F(PaletteEditorTest, ABlendEqualToTheFirstThreadIsRemovedOnApply) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "310", 0).Blend(1, "ANC", "403", 0).Full(1, 1, 1);
  OpenEditor(b.Build());
  // Given a value by hand so that the 0 expected after Apply shows a real reset.
  Entry(1).BlendMakerBrandId() = 2;
  // Method 0 is the first thread and 1 the blend; both the field and the handler get the new
  // index.
  view().method = 1;
  EditorMethodChosen(view(), Pattern(), 1);
  EXPECT_EQ(PaletteName(), "Anchor");
  EXPECT_EQ(view().ColourCode(), "403");
  EXPECT_TRUE(view().buttons[28]);
  ChoosePalette("DMC");
  ChooseColour("310");
  Click(27);
  const PaletteEntry& e = Entry(1);
  EXPECT_FALSE(e.HasBlend());
  EXPECT_EQ(e.BrandCode[1], "");
  EXPECT_EQ(e.FlossNumber[1], "");
  // Unlike Remove, which leaves this id as it was, Apply clears it along with the blend.
  EXPECT_EQ(e.BlendMakerBrandId(), 0);
  EXPECT_FALSE(view().buttons[28]);
}

// The blend goes to index 1 of the text fields and to its own maker id, while the first thread
// keeps its DMC values.
TEST_F(PaletteEditorTest, ApplyToTheBlendWritesTheBlendFields) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "310", 0).Blend(1, "DMC", "321", 0x3A21C7).Full(1, 1, 1);
  OpenEditor(b.Build());
  view().method = 1;
  EditorMethodChosen(view(), Pattern(), 1);
  ChoosePalette("Anchor");
  ChooseColour("9047");
  Click(27);
  const PaletteEntry& e = Entry(1);
  EXPECT_EQ(e.BrandCode[1], "ANC");
  EXPECT_EQ(e.FlossNumber[1], "9047");
  EXPECT_EQ(e.BlendMakerBrandId(), 2);
  EXPECT_EQ(e.BrandName[1], "Anchor");
  EXPECT_EQ(e.CraftProductId, 0);  // thread 1 only
  EXPECT_EQ(e.BrandCode[0], "DMC");
  EXPECT_TRUE(view().buttons[28]);
}

TEST_F(PaletteEditorTest, RemoveChangesOnlyTheBlendFieldsOfTheEntry) {
  ModelBuilder b;
  b.Chart(10, 10)
      .AddColor(1, "DMC", "310", 0).Full(1, 1, 1)
      .AddColor(2, "DMC", "321", 0x3A21C7).Blend(2, "ANC", "403", 0).Full(2, 2, 2).Back(0, 0, 2, 2, 2).Knot(3, 3, 2)
      .Bead(4, 4, 2);
  OpenEditor(b.Build(), 2);
  Entry(2).BlendMakerBrandId() = 2;
  // Copied before the removal and edited by hand, so comparing the dumps also catches a change to
  // stitches, knots, beads or the other entry.
  PatternModel expected = Pattern();
  PaletteEntry& x = expected.Palette[2];
  x.BrandCode[1] = x.BrandName[1] = x.LineDescription[1] = x.FlossNumber[1] = x.FlossName[1] = "";
  // An absent colour is kNoColor; 0 would be black.
  x.Rgb[1] = kNoColor;
  view().method = 1;
  EditorMethodChosen(view(), Pattern(), 1);
  ASSERT_TRUE(view().buttons[28]);
  Click(28);
  EXPECT_EQ(DumpPattern(Pattern()), DumpPattern(expected));
  EXPECT_EQ(Entry(2).BlendMakerBrandId(), 2);
  EXPECT_TRUE(view().buttons[27]);
  EXPECT_FALSE(view().buttons[28]);
  EXPECT_TRUE(Commands().PaletteChangesPending);
}

TEST_F(PaletteEditorTest, ShowHighlightsThePaletteEntryOfTheLegendRow) {
  Setting().UsdFloss = true;
  ModelBuilder b;
  b.Chart(10, 10)
      .AddColor(1, "DMC", "310", 0)
      .AddColor(2, "DMC", "321", 0x3A21C7).Full(2, 2, 2)
      .AddColor(3, "DMC", "B5200", 0xFFFFFF).Full(3, 3, 3);
  OpenEditor(b.Build(), 2);
  EXPECT_EQ(ColorKey().LegendCount(), 2);
  EXPECT_EQ(view().ColourCode(), "B5200");
  Commands().SavedPreviewPlacement = PreviewPlacement{};
  Click(29);
  ASSERT_FALSE(win_.highlights.empty());
  // The highlight is the palette entry, 3, and not the legend row, 2.
  EXPECT_EQ(win_.highlights.back(), 3);
  // The fake only adds up the seconds asked for, so the test does not really wait.
  EXPECT_FLOAT_EQ(view().waited, 1);
  EXPECT_FALSE(PrintPage().SuppressDrawProgress);
  EXPECT_FALSE(Commands().PreviewReplaced);
  EXPECT_EQ(win_.Count("PutPreviewBack"), 1);
}

TEST_F(PaletteEditorTest, AnEmptyLegendOpensWithEveryControlDisabled) {
  Setting().UsdFloss = true;
  ModelBuilder b;
  // The only colour has no stitch, so the legend of used colours has no rows and the row 1 that
  // OpenEditor selects does not exist.
  b.Chart(10, 10).AddColor(1, "DMC", "310", 0);
  OpenEditor(b.Build());
  EXPECT_FALSE(view().methods_enabled);
  EXPECT_FALSE(view().palettes_enabled);
  EXPECT_EQ(view().palette, -1);
  EXPECT_FALSE(view().colours_enabled);
  EXPECT_FALSE(view().locked_enabled);
  EXPECT_FALSE(view().buttons[27]);
  EXPECT_FALSE(view().buttons[28]);
  EXPECT_FALSE(view().buttons[29]);
  EXPECT_FALSE(view().page_buttons_visible);
  // Nothing the buttons do reaches outside the lists.
  Click(27);
  Click(28);
  Click(29);
  Click(6);
  EXPECT_FALSE(Commands().PaletteChangesPending);
  EXPECT_TRUE(win_.highlights.empty());
}

TEST_F(PaletteEditorTest, WithoutAReadablePaletteTheListsAreEmptyAndApplyDisabled) {
  std::filesystem::remove_all(temp_.Path() / "Floss" / "Palettes");
  // A folder named like a palette and a file cut inside its name are no palettes.
  std::filesystem::create_directories(temp_.Path() / "Floss" / "Palettes" / "DIR.plx");
  // The length byte announces 9 characters but only 3 follow, 7 bytes in all. The literal is split
  // because the C of Cut would otherwise be read as another hex digit.
  WritePalette("CUT.plx", std::string("PLX\x09" "Cut", 7));
  OpenEditor(ThreeColours());
  EXPECT_TRUE(view().palettes.empty());
  EXPECT_FALSE(view().palettes_enabled);
  EXPECT_TRUE(view().colours.empty());
  EXPECT_FALSE(view().colours_enabled);
  EXPECT_FALSE(view().buttons[27]);
  // Show needs only a legend row, so it stays enabled without palettes.
  EXPECT_TRUE(view().buttons[29]);
  Click(27);
  EXPECT_EQ(Entry(1).FlossNumber[0], "310");
}

TEST_F(PaletteEditorTest, APaletteWithoutColoursListsNothing) {
  // The bytes carry no brand code: EMP is matched through the file name, while the list shows the
  // display name Empty.
  WritePalette("EMP.plx", PlxBytes("Empty", {}));
  // The count says -3 although one colour follows; a negative count has to give an empty list, as
  // 0 does.
  WritePalette("NEG.plx", PlxBytes("Negative", -3, {{"1", "One", 1}}));
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "EMP", "1", 0).Full(1, 1, 1).AddColor(2, "NEG", "1", 0).Full(2, 2, 2);
  OpenEditor(b.Build());
  EXPECT_EQ(PaletteName(), "Empty");
  EXPECT_TRUE(view().colours.empty());
  EXPECT_FALSE(view().colours_enabled);
  EXPECT_FALSE(view().buttons[27]);
  Click(6);
  EXPECT_EQ(PaletteName(), "Negative");
  EXPECT_TRUE(view().colours.empty());
  EXPECT_FALSE(view().buttons[27]);
}

TEST_F(PaletteEditorTest, AFirstThreadWithoutABrandGetsTheFirstPaletteAndTheNearestColour) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "", "", 0x3A21C7).Full(1, 1, 1);
  OpenEditor(b.Build());
  EXPECT_EQ(view().palette, 0);
  EXPECT_EQ(PaletteName(), "Anchor");
  // There is no number to look up, so the colour decides: 9046 and 9047 tie again and the earlier
  // one is taken.
  EXPECT_EQ(view().ColourCode(), "9046");
  EXPECT_TRUE(view().buttons[27]);
}

TEST_F(PaletteEditorTest, ABlendWithoutABrandIsEditedThroughTheFirstThread) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "ANC", "403", 0).Full(1, 1, 1);
  OpenEditor(b.Build());
  view().method = 1;
  EditorMethodChosen(view(), Pattern(), 1);
  EXPECT_EQ(PaletteName(), "Anchor");
  // The blend has no thread of its own, so the proposal is taken from the first thread, ANC 403.
  EXPECT_EQ(view().ColourCode(), "403");
  EXPECT_FALSE(view().buttons[28]);
}

}  // namespace
}  // namespace palette_test
