/*
 * Checks how UpdateDisplayColors turns the stored thread colours of a pattern into the six display
 * colours of each palette entry and the one colour of each block. The result depends on the render
 * mode and relief set for the current output target, on the highlighted entry and on the preview
 * background, which the code reads from the global MainState and Setting. The fixture therefore
 * resets both around each test. Expected values are literal colours, compared slot by slot through
 * DisplayColor.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

using Slots = std::array<Color, 6>;

// Slots are numbered from 1 in DisplayColor but stored from 0 here, so slot 1, the fill, lands at
// index 0.
Slots SlotsOf(const PaletteEntry& entry) {
  Slots slots;
  for (int slot = 1; slot <= 6; ++slot) slots[slot - 1] = DisplayColor(entry, slot);
  return slots;
}

// Fabric white; entry 1 orange blended with blue; entry 2 red; one sky-blue
// block. Display colours start at 0.
PatternModel SamplePattern() {
  PatternModel pattern;
  // The count leaves out the fabric: entry 0 is the fabric and the threads are entries 1 and 2.
  // kNoColor as the second colour means the entry is not a blend.
  pattern.ColorCount = 2;
  pattern.Palette[0].Rgb = {MakeColor(255, 255, 255), kNoColor};
  pattern.Palette[1].Rgb = {MakeColor(200, 100, 50), MakeColor(0, 0, 255)};
  pattern.Palette[2].Rgb = {MakeColor(255, 0, 0), kNoColor};
  ColorBlock block;
  block.BlockColor = MakeColor(0, 128, 255);
  pattern.ColorBlocks.Add(block);
  return pattern;
}

class DisplayColorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    Setting() = Settings{};
    // Faded colours are mixed towards this background, so the highlight rows and the damaged count
    // test depend on this exact grey.
    MainState().PreviewBackColor = MakeColor(240, 240, 240);
  }
  void TearDown() override {
    MainState() = MainWindowState{};
    Setting() = Settings{};
  }
};

// One row holds the settings and the expected slots of entries 0, 1 and 2, then the block colour.
// With red in the low byte, MakeColor(200, 100, 50) appears as 0x3264C8.
struct ColorCase {
  const char* name;
  std::int16_t mode, relief, highlight;
  std::array<Slots, 3> entries;
  Color block;
};

// Values worked out by hand from the colour formulas (colours are 0xBBGGRR).
const ColorCase kCases[] = {
  {"true", 0, 0, 0, {{{0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, {0x3264C8, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000}, {0x0000FF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000}}}, 0xFF8000},
  {"relief1", 0, 1, 0, {{{0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, {0x3D6FD3, 0xFF2827, 0x000000, 0x000000, 0x6294F8, 0x2153B7}, {0x191AFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x4243FF, 0x0506EC}}}, 0xFF8000},
  {"relief2", 0, 2, 0, {{{0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, {0x3D6FD3, 0xFF2827, 0x000000, 0xFFFFFF, 0x2153B7, 0x6294F8}, {0x191AFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x0506EC, 0x4243FF}}}, 0xFF8000},
  {"relief3", 0, 3, 0, {{{0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, {0x6294F8, 0xFF2827, 0x000000, 0x000000, 0x3D6FD3, 0x2153B7}, {0x4243FF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x191AFF, 0x0506EC}}}, 0xFF8000},
  {"grey_relief", 3, 1, 0, {{{0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, {0x848484, 0x3D3D3D, 0x000000, 0x000000, 0xAAAAAA, 0x6A6A6A}, {0x585858, 0x000000, 0xFFFFFF, 0x000000, 0x848484, 0x464646}}}, 0x6D6D6D},
  {"warm", 4, 0, 0, {{{0xE6FFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, {0x5E7797, 0x001232, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000}, {0x203959, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000}}}, 0x546D8D},
  {"sepia", 5, 1, 0, {{{0x80F0FF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, {0x4D8088, 0x333B3C, 0xFFFFFF, 0x000000, 0x73A6AE, 0x34676F}, {0x3C565A, 0x000000, 0xFFFFFF, 0x000000, 0x678185, 0x2A4448}}}, 0x36666D},
  {"symbols", 2, 1, 0, {{{0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0x000000}, {0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0x000000}, {0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0x000000}}}, 0x000000},
  {"coloured_symbols", 6, 1, 0, {{{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF, 0x3264C8, 0xFFFFFF, 0x3264C8, 0x3264C8}, {0xFFFFFF, 0xFFFFFF, 0x0000FF, 0xFFFFFF, 0x0000FF, 0x0000FF}}}, 0x000000},
  {"highlight", 0, 1, 2, {{{0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, {0xD7DFEA, 0xF1D7D5, 0xD2D2D2, 0xD2D2D2, 0xDCE4EF, 0xD4DCE7}, {0x0F0F2B, 0x0D0D0D, 0x2D2D2D, 0x2D2D2D, 0x14152B, 0x0D0D29}}}, 0xFF8000},
  {"highlight_outside", 0, 0, 9, {{{0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000}, {0xD6DEE9, 0xEFD1D0, 0xF1F1F1, 0xF1F1F1, 0xD2D2D2, 0xD2D2D2}, {0xD0D2F0, 0xD2D2D2, 0xF1F1F1, 0xF1F1F1, 0xD2D2D2, 0xD2D2D2}}}, 0xFF8000},
};

TEST_F(DisplayColorsTest, SlotsPerOutputTarget) {
  for (std::int16_t target : {0, 1}) {
    for (const ColorCase& c : kCases) {
      // The other output target holds settings that would give other colours.
      Setting().RenderMode = {2, 2};
      Setting().EmbossEffect = {3, 3};
      Setting().RenderMode[target] = c.mode;
      // Relief 1 gives entry 1 a red of 211 in slot 1, 248 in slot 5 and 183 in slot 6, from a
      // stored red of 200. Relief 2 swaps slots 5 and 6, and relief 3 swaps slots 1 and 5.
      Setting().EmbossEffect[target] = c.relief;
      MainState().OutputTarget = target;
      PatternModel pattern = SamplePattern();
      // The -1 takes the render mode from the settings. Highlight 2 darkens entry 2 and fades
      // entry 1 towards the background, so its black symbol 0x000000 becomes 0xD2D2D2. Highlight 9
      // lies past the last entry, so both threads fade. The fabric keeps its colours in both rows.
      UpdateDisplayColors(pattern, -1, c.highlight);
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SlotsOf(pattern.Palette[i]), c.entries[i]) << c.name << " target " << target << " entry " << i;
      // Blocks are counted from 1. Their colour follows the render mode but not relief or
      // highlight: it is 0xFF8000 in each row with mode 0.
      EXPECT_EQ(pattern.ColorBlocks[1].DisplayColor, c.block) << c.name << " target " << target;
    }
  }
}

TEST_F(DisplayColorsTest, TrueColoursLeaveTheRenderModeAlone) {
  Setting().RenderMode[0] = 3;
  PatternModel pattern = SamplePattern();
  // An explicit mode 0 overrides the setting for this call without writing to it. The later call
  // with -1 picks up mode 3 again and gives a grey.
  UpdateDisplayColors(pattern, 0, 0);
  EXPECT_EQ(pattern.Palette[1].FillColor, MakeColor(200, 100, 50));
  EXPECT_EQ(pattern.Palette[1].BlendFillColor, MakeColor(0, 0, 255));
  EXPECT_EQ(pattern.ColorBlocks[1].DisplayColor, MakeColor(0, 128, 255));
  EXPECT_EQ(Setting().RenderMode[0], 3);
  UpdateDisplayColors(pattern, -1, 0);
  EXPECT_EQ(pattern.Palette[1].FillColor, MakeColor(119, 119, 119));
}

TEST_F(DisplayColorsTest, EmptyPaletteStillDerivesTheFabric) {
  Setting().EmbossEffect[0] = 1;
  PatternModel pattern;
  pattern.Palette[0].Rgb[0] = MakeColor(10, 20, 30);
  pattern.Palette[1].FillColor = 0x123456;
  // With no threads, entry 1 must be left alone even though it is named as the highlight. The dark
  // fabric still gets its white symbol colours, and relief 1 does not shift its fill.
  UpdateDisplayColors(pattern, -1, 1);
  EXPECT_EQ(pattern.Palette[0].FillColor, MakeColor(10, 20, 30));
  EXPECT_EQ(pattern.Palette[0].SymbolColor, kWhite);
  EXPECT_EQ(pattern.Palette[0].SymbolEdgeColor, kWhite);
  EXPECT_EQ(pattern.Palette[1].FillColor, 0x123456);  // neither derived nor blended
}

TEST_F(DisplayColorsTest, DamagedColourCountStaysInsideThePalette) {
  PatternModel pattern = SamplePattern();
  pattern.ColorCount = 1000;
  // The count of 1000 must be cut to the last palette entry, 255. Highlight 300 matches no entry,
  // so that entry's black fades like the others.
  UpdateDisplayColors(pattern, -1, 300);
  EXPECT_EQ(pattern.Palette[255].FillColor, BlendColors(0, MakeColor(240, 240, 240), 14));
  // A negative count leaves no threads to derive, but the fabric is still handled.
  pattern.ColorCount = -5;
  UpdateDisplayColors(pattern, -1, 0);
  EXPECT_EQ(pattern.Palette[0].FillColor, kWhite);
}

TEST_F(DisplayColorsTest, ViewColorModeFollowsTheOutputTarget) {
  Setting().RenderMode = {4, 5};
  // These are the fabric whites of the warm and sepia rows above: (255, 255, 230) is 0xE6FFFF and
  // (255, 240, 128) is 0x80F0FF.
  EXPECT_EQ(ApplyViewColorMode(kWhite), MakeColor(255, 255, 230));
  MainState().OutputTarget = 1;
  EXPECT_EQ(ApplyViewColorMode(kWhite), MakeColor(255, 240, 128));
}

TEST_F(DisplayColorsTest, SlotNumbers) {
  PaletteEntry entry;
  // DisplayColor returns a reference, so writing a different number to each slot shows that no two
  // slots share a field.
  for (int slot = 1; slot <= 6; ++slot) DisplayColor(entry, slot) = slot;
  EXPECT_EQ(SlotsOf(entry), (Slots{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(entry.SymbolEdgeColor, 4);
  EXPECT_THROW(DisplayColor(entry, 0), std::out_of_range);
  EXPECT_THROW(DisplayColor(entry, 7), std::out_of_range);
}

}  // namespace
