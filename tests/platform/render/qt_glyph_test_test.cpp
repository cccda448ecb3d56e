// The glyph test on real fonts: Liberation Sans for "Arial" and the
// program's symbol fonts, drawn without characters from other fonts.
#include <gtest/gtest.h>

#include "kit/test_files.h"
#include "model/main_state.h"
#include "platform/render/qt_glyph_test.h"
#include "platform/render/symbol_fonts.h"

namespace {

class QtGlyphTestTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    MainState().FlossFolder = (ProgramFolder() / "Floss").string();
    RegisterSymbolFonts(true);
  }
  static void TearDownTestSuite() {
    RegisterSymbolFonts(false);
    MainState() = MainWindowState{};
  }
  QtGlyphTest glyphs_;
};

TEST_F(QtGlyphTestTest, ArialDrawsLettersNotBlanksOrControls) {
  EXPECT_FALSE(glyphs_.FontHasGlyph("Arial", -1));
  EXPECT_TRUE(glyphs_.FontHasGlyph("Arial", 'A'));
  EXPECT_TRUE(glyphs_.FontHasGlyph("Arial", '.'));
  EXPECT_FALSE(glyphs_.FontHasGlyph("Arial", ' '));
  EXPECT_FALSE(glyphs_.FontHasGlyph("Arial", 10));
  EXPECT_FALSE(glyphs_.FontHasGlyph("Arial", 0));
  EXPECT_FALSE(glyphs_.FontHasGlyph("Arial", 256));
  // Through the Windows-1252 codec: 0x80 is the euro sign.
  EXPECT_TRUE(glyphs_.FontHasGlyph("Arial", 0x80));
}

TEST_F(QtGlyphTestTest, AFontTheDatabaseDoesNotKnowIsArial) {
  EXPECT_EQ(QtGlyphTest::FamilyFor("No Such Font Here"), QtGlyphTest::FamilyFor("Arial"));
  EXPECT_TRUE(glyphs_.FontHasGlyph("No Such Font Here", 'A'));
}

TEST_F(QtGlyphTestTest, ASymbolFontDrawsItsSymbolsAndNotWhatItLacks) {
  if (RegisteredSymbolFontIds().empty()) GTEST_SKIP() << "the symbol fonts are not built";
  ASSERT_EQ(QtGlyphTest::FamilyFor("Cross Stitch 2"), QStringLiteral("Cross Stitch 2"));
  EXPECT_TRUE(glyphs_.FontHasGlyph("Cross Stitch 2", 'A'));
  EXPECT_TRUE(glyphs_.FontHasGlyph("Cross Stitch 2", 0xE9));
  // Blank in the symbol fonts: DEL, an undefined code, the soft hyphen. No
  // other font may stand in for them.
  EXPECT_FALSE(glyphs_.FontHasGlyph("Cross Stitch 2", 127));
  EXPECT_FALSE(glyphs_.FontHasGlyph("Cross Stitch 2", 0x81));
  EXPECT_FALSE(glyphs_.FontHasGlyph("Cross Stitch 2", 0xAD));
  EXPECT_FALSE(glyphs_.FontHasGlyph("Cross Stitch 2", ' '));
}

}  // namespace
