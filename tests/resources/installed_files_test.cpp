/*
 * Checks the installed tree on disk: first that each listed data file is present and not empty,
 * then that the palettes in the Floss folder answer colour lookups. The symbol fonts come from the
 * shared table in installed_tree.h, so a font added there is checked here as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/embroidery/design_worksheet.h"
#include "installed_tree.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

TEST(InstalledFiles, EveryDataFileIsThere) {
  const std::filesystem::path program = ProgramFolder();
  std::vector<std::string> files{"Floss/UrsaSmb.tbl", "Floss/PcsIco1.tbl", "Floss/SymbolFonts-License.txt",
                                 "Textures/_Default.jpg", "Textures/_Default.jpg.txt", "Textures/Canvas.jpg",
                                 "Textures/Canvas.jpg.txt", "Textures/Paper.jpg", "Textures/Paper.jpg.txt",
                                 "Textures/Aida.png", "Textures/Machine/_Default.bmp", "Sounds/Tolvarenne1.wav",
                                 "Sounds/Tolvarenne2.wav", "Sounds/Tolvarenne3.wav", "Help/Tolvarenne-en.html",
                                 "Samples/Sampler.uxs", "Samples/Flower.uxs", "Samples/Loops.uxs"};
  for (const SymbolFontFile& font : kSymbolFonts) files.push_back(std::string("Floss/") + font.File);
  for (const std::string& file : files) {
    std::error_code error;
    // Both calls matter. With an error code, file_size does not throw for a missing file but
    // returns the largest value, which would pass the size check below.
    EXPECT_TRUE(std::filesystem::is_regular_file(program / file, error)) << file;
    EXPECT_GT(std::filesystem::file_size(program / file, error), 0u) << file;
  }
  // The licence of the glyphs travels with the fonts.
  EXPECT_NE(ReadWholeFile(program / "Floss/SymbolFonts-License.txt").find("Bitstream"), std::string::npos);
}

// The palettes give a thread's colour by its number, leading zeros or not,
// so a worksheet naming these brands reads back in its colours.
TEST(InstalledFiles, ThePalettesGiveThreadColours) {
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  // The fallback differs from the colours expected below, so a failed lookup cannot pass for a
  // found one. An unknown number and an unknown brand both return it unchanged.
  const Color none = 0x123456;
  // The first component sits in the lowest byte: 30, 17, 8 make 0x08111E.
  EXPECT_EQ(LookupPaletteColor(none, "DMC", "3371"), 30 | 17 << 8 | 8 << 16);
  EXPECT_EQ(LookupPaletteColor(none, "DMC", "B5200"), 0xFFFFFF);
  EXPECT_EQ(LookupPaletteColor(none, "ANC", "001"), 253 | 251 << 8 | 255 << 16);
  EXPECT_EQ(LookupPaletteColor(none, "MAD", "Ecru"), 243 | 232 << 8 | 209 << 16);
  EXPECT_EQ(LookupPaletteColor(none, "DMC", "99999"), none);
  EXPECT_EQ(LookupPaletteColor(none, "JPC", "1"), none);
  MainState().FlossFolder.clear();
}

}  // namespace
