#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "installed_tree.h"
#include "kit/test_files.h"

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
    EXPECT_TRUE(std::filesystem::is_regular_file(program / file, error)) << file;
    EXPECT_GT(std::filesystem::file_size(program / file, error), 0u) << file;
  }
  // The licence of the glyphs travels with the fonts.
  EXPECT_NE(ReadWholeFile(program / "Floss/SymbolFonts-License.txt").find("Bitstream"), std::string::npos);
}

}  // namespace
