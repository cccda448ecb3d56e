/*
 * Drives BeginSymbolFont, DrawSymbol and EndSymbolFont against a surface that records its
 * operations, then checks the texts that come out. BeginSymbolFont must come first: it puts the
 * surface and the font and cell sizes into the shared Primitives() state, and DrawSymbol, which is
 * given no surface, draws from there. EndSymbolFont gives the surface its font size back and
 * clears the target. Which character is drawn also depends on the global render mode and output
 * target, so tests set those before drawing.
 */
#include <gtest/gtest.h>

#include "drawing/drawing_primitives.h"
#include "model/main_state.h"
#include "render_test_support.h"
#include "services/settings.h"

namespace {

class SymbolDrawingTest : public DrawingTest {
 protected:
  // Gives entries 1 to 3 values that tell the sources apart: entry 2 has symbol code 66 ("B"),
  // display code 98 ("b"), symbol colour 0x302 and edge colour 0x402. The surface's own size 12
  // and colour 0x123456 match none of these, so a missing restore shows up.
  void SetUp() override {
    DrawingTest::SetUp();
    for (int i = 1; i <= 3; ++i) {
      PaletteEntry& e = pattern_.Palette[i];
      e.SymbolFont = "Arial";
      e.SymbolCode = static_cast<std::int16_t>(64 + i);
      e.DisplaySymbolCode = static_cast<std::int16_t>(96 + i);
      e.SymbolColor = 0x300 + i;
      e.SymbolEdgeColor = 0x400 + i;
    }
    surface_.SetFontSize(12);
    surface_.SetForeColor(0x123456);
  }
  std::vector<RecordedOp> Texts() const {
    std::vector<RecordedOp> out;
    for (const RecordedOp& op : surface_.Ops())
      if (op.Op == SurfaceOp::kText) out.push_back(op);
    return out;
  }
  PatternModel pattern_;
  RecordingSurface surface_;
};

// Index 1 is the whole cell and index 2 the half-size one: 200 x 160 gives 100 x 80, and its font
// is 0.6 of the full one, 9 x 0.6 = 5.4.
TEST_F(SymbolDrawingTest, BeginSymbolFontDerivesSizesFromTheCell) {
  BeginSymbolFont(surface_, 200, 160);
  const PrimitiveState& s = Primitives();
  EXPECT_EQ(s.SymbolTarget, &surface_);
  EXPECT_FLOAT_EQ(s.SymbolFontSizes[1], 9);
  EXPECT_FLOAT_EQ(s.SymbolFontSizes[2], 5.4f);
  EXPECT_FLOAT_EQ(s.SymbolCellWidths[2], 100);
  EXPECT_FLOAT_EQ(s.SymbolCellHeights[2], 80);
}

struct SymbolCase {
  std::int16_t size, slot, mode;
  std::string text;
  float points;
  Color colour;
};

TEST_F(SymbolDrawingTest, SymbolIsCentredInItsCellInTheSlotColour) {
  // Slot 3 takes SymbolColor and slot 4 SymbolEdgeColor. Size 2 halves the cell, so its symbol is
  // centred in 100 units instead of 200.
  const SymbolCase cases[] = {
      {1, 3, 0, "b", 9, 0x302},   // display code
      {2, 4, 6, "b", 5.4f, 0x402},
      {1, 3, 1, "B", 9, 0x302},   // the symbol code itself in render mode 1
  };
  for (const SymbolCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " mode " << c.mode);
    Setting().RenderMode[0] = c.mode;
    // Drops what the previous case recorded; otherwise the count of one text below would fail from
    // the second case on.
    surface_.Ops().clear();
    BeginSymbolFont(surface_, 200, 200);
    DrawSymbol(pattern_, 1000, 2000, 2, c.size, c.slot);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    const float cell = c.size == 1 ? 200 : 100;
    const float w = RecordingSurface::CharWidth(c.points);
    const float h = RecordingSurface::LineHeight(c.points);
    EXPECT_EQ(texts[0].Text, c.text);
    EXPECT_FLOAT_EQ(texts[0].X1, 1000 + (cell - w) / 2);
    EXPECT_FLOAT_EQ(texts[0].Y1, 2000 + (cell - h) / 2);
    EXPECT_EQ(texts[0].Colour, c.colour);
    EXPECT_FALSE(texts[0].State.FontUnderline);
    EXPECT_FLOAT_EQ(texts[0].State.FontSize, c.points);
    EXPECT_EQ(surface_.ForeColor(), 0x123456);  // restored after each symbol
    EndSymbolFont();
    EXPECT_EQ(surface_.State().FontSize, 12);
    EXPECT_EQ(Primitives().SymbolTarget, nullptr);
  }
}

// 0xE9 is the same letter in Windows-1252 and Unicode, but 0x80 is the euro sign, U+20AC, so a
// code cannot simply be taken as a Unicode number. The recorded text is UTF-8.
TEST_F(SymbolDrawingTest, CodesAreCharactersOfTheWindowsCodePage) {
  pattern_.Palette[1].DisplaySymbolCode = 0xE9;
  pattern_.Palette[2].DisplaySymbolCode = 0x80;
  BeginSymbolFont(surface_, 200, 200);
  DrawSymbol(pattern_, 0, 0, 1, 1, 3);
  DrawSymbol(pattern_, 0, 0, 2, 1, 3);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "\xC3\xA9");
  EXPECT_EQ(texts[1].Text, "\xE2\x82\xAC");
}

TEST_F(SymbolDrawingTest, UnusedSymbolCodeIsNotDrawnOnScreenInSymbolMode) {
  Setting().RenderMode = {1, 1};
  pattern_.Palette[1].SymbolCode = 0;
  BeginSymbolFont(surface_, 200, 200);
  DrawSymbol(pattern_, 0, 0, 1, 1, 3);
  EXPECT_TRUE(Texts().empty());
  MainState().OutputTarget = 1;  // printing draws it
  DrawSymbol(pattern_, 0, 0, 1, 1, 3);
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(SymbolDrawingTest, MissingSymbolFontFallsBackToArialForTheRestOfTheDrawing) {
  surface_.Fonts().insert("Own Symbols");
  pattern_.Palette[1].SymbolFont = "No Such Symbols";
  pattern_.Palette[2].SymbolFont = "Own Symbols";
  BeginSymbolFont(surface_, 200, 200);
  // Entry 2 is drawn before and after entry 1 fails. Its own font exists, yet the third text is in
  // Arial, because the fallback flag, once set, holds for all later symbols.
  DrawSymbol(pattern_, 0, 0, 2, 1, 3);
  DrawSymbol(pattern_, 0, 0, 1, 1, 3);
  EXPECT_TRUE(Primitives().SymbolFontFallback);
  DrawSymbol(pattern_, 0, 0, 2, 1, 3);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].State.FontName, "Own Symbols");
  EXPECT_EQ(texts[1].State.FontName, "Arial");
  EXPECT_EQ(texts[2].State.FontName, "Arial");
  EndSymbolFont();
  EXPECT_EQ(surface_.State().FontName, "Arial");
}

TEST_F(SymbolDrawingTest, SymbolIsLeftOutWhenArialFailsToo) {
  surface_.Fonts() = {"Arial"};
  pattern_.Palette[1].SymbolFont = "No Such Symbols";
  Setting().RenderMode = {1, 1};
  // In render mode 1 the symbol code is the one drawn, and 300 does not fit the single byte of a
  // code page character.
  pattern_.Palette[2].SymbolCode = 300;  // no character of the code page
  BeginSymbolFont(surface_, 200, 200);
  DrawSymbol(pattern_, 0, 0, 2, 1, 3);
  EXPECT_TRUE(Texts().empty());
  // A surface without Arial at all: every symbol is tried once and left out.
  surface_.Fonts() = {"Serif"};
  ASSERT_TRUE(surface_.SetFontName("Serif"));
  BeginSymbolFont(surface_, 300, 300);
  DrawSymbol(pattern_, 0, 0, 1, 1, 3);
  DrawSymbol(pattern_, 0, 0, 3, 1, 3);
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(Primitives().SymbolFontFallback);
  // The colour has to be restored even when no text was drawn.
  EXPECT_EQ(surface_.ForeColor(), 0x123456);
}

}  // namespace
