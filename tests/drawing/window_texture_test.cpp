#include "drawing/window_texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/skin_colors.h"
#include "drawing/system_colors.h"
#include "kit/test_files.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

class WindowTextureTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    WindowTexture() = WindowTextureState{};
    ResetSysColors();
  }
};

WindowTextureState Parsed(std::string_view text) {
  WindowTextureState state;
  ReadTextureCompanion(text, state);
  return state;
}

struct CompanionCase {
  const char* text;
  Color back;
  Color fore;
  Color grey;
  std::int16_t method;
  std::int16_t highlight;
};

TEST_F(WindowTextureTest, CompanionItems) {
  constexpr Color kNone = kNoColor;
  const std::vector<CompanionCase> cases{
      {"BACKCOLOR=FF", 0x0000FF, kNone, kNone, 0, 0},
      {"backcolor = 000000ff\r\n", 0x0000FF, kNone, kNone, 0, 0},
      {"  BackColor=00FF8040", 0xFF8040, kNone, kNone, 0, 0},
      {"FORECOLOR=FFFFFFFF", kNone, kNone, kNone, 0, 0},
      {"FORECOLOR=00ffffff", kNone, 0xFFFFFF, kNone, 0, 0},
      {"GREYCOLOR=zz", kNone, kNone, 0, 0, 0},              // no digits: black
      {"GREYCOLOR=", kNone, kNone, 0, 0, 0},
      {"GREYCOLOR=123456789", kNone, kNone, kNone, 0, 0},   // beyond 32 bits: left as it was
      {"METHOD=7", kNone, kNone, kNone, 2, 0},
      {"METHOD=-1", kNone, kNone, kNone, 0, 0},
      {"METHOD=1.5", kNone, kNone, kNone, 2, 0},
      {"METHOD=0.5", kNone, kNone, kNone, 0, 0},           // halves to even
      {"METHOD=x", kNone, kNone, kNone, 0, 0},
      {"HIGHLIGHT=3", kNone, kNone, kNone, 0, 1},
      {"HIGHLIGHT=0.4", kNone, kNone, kNone, 0, 0},
      {"; BACKCOLOR=FF", kNone, kNone, kNone, 0, 0},         // a comment
      {"BACKCOLOR FF", kNone, kNone, kNone, 0, 0},           // no "=": skipped
      {"COLOR=FF,METHOD=1", kNone, kNone, kNone, 1, 0},      // unknown key, then a second item
      {"BACKCOLOR=FF,BACKCOLOR=FF00", 0x00FF00, kNone, kNone, 0, 0},  // the last counts
      {"METHOD=2\nMETHOD=1", kNone, kNone, kNone, 1, 0},
      {"; a comment, BACKCOLOR=FF", 0x0000FF, kNone, kNone, 0, 0},    // the comma ends the comment
      {"\"; a comment, BACKCOLOR=FF\"", kNone, kNone, kNone, 0, 0},   // unless quoted
      {"\"BACKCOLOR=FF\",\"METHOD=2\"", 0x0000FF, kNone, kNone, 2, 0},
      {"FORECOLOR=\"00,FF\"", kNone, 0, kNone, 0, 0},        // "00,FF" reads as 00
      {"GREYCOLOR=808080\rMETHOD=1\r\n,,\nHIGHLIGHT=1", kNone, kNone, 0x808080, 1, 1},
      {"", kNone, kNone, kNone, 0, 0},
  };
  for (const CompanionCase& c : cases) {
    SCOPED_TRACE(c.text);
    const WindowTextureState s = Parsed(c.text);
    EXPECT_EQ(s.TextureBackColor, c.back);
    EXPECT_EQ(s.TextureForeColor, c.fore);
    EXPECT_EQ(s.TextureGreyColor, c.grey);
    EXPECT_EQ(s.TextureMethod, c.method);
    EXPECT_EQ(s.TextureHighlight, c.highlight);
  }
}

TEST_F(WindowTextureTest, CompanionLeavesUnsetValuesAsTheyWere) {
  WindowTextureState state;
  state.TextureBackColor = 0x123456;
  state.TextureMethod = 2;
  ReadTextureCompanion("FORECOLOR=0", state);
  EXPECT_EQ(state.TextureBackColor, 0x123456);
  EXPECT_EQ(state.TextureMethod, 2);
  EXPECT_EQ(state.TextureForeColor, 0);
}

TEST_F(WindowTextureTest, TilesOfTheExample) {
  const TextureTiles tiles = CountTextureTiles(9480, 6690, 1000, 600);
  EXPECT_EQ(tiles.LastColumn, 10);  // 11 columns
  EXPECT_EQ(tiles.LastRow, 12);     // 13 rows
  EXPECT_EQ(CountTextureTiles(1000, 600, 1000, 600).LastColumn, 2);
  EXPECT_EQ(CountTextureTiles(9480, 6690, 0, 600).LastColumn, -1);
}

TEST_F(WindowTextureTest, StretchSourceOfTheExample) {
  // A client area of 800 x 400 pixels: GetClientWidth 801, GetClientHeight 401.
  const TextureStretch cut = TextureStretchSource(kTextureStretchedCut, 801, 401, 4500, 4500, 15, 15);
  EXPECT_EQ(cut.TargetWidth, 800);
  EXPECT_EQ(cut.TargetHeight, 401);
  EXPECT_EQ(cut.SourceWidth, 300);  // the full width
  const float ratio = 800.0f / 401.0f;
  EXPECT_EQ(cut.SourceHeight, TwipsToWholePixels(4500 / ratio, 15));
  EXPECT_EQ(cut.SourceHeight, 150);
  // A tall window takes a narrow cut of the full height.
  const TextureStretch tall = TextureStretchSource(kTextureStretchedCut, 201, 400, 4500, 4500, 15, 15);
  EXPECT_EQ(tall.SourceHeight, 300);
  EXPECT_EQ(tall.SourceWidth, 150);
  const TextureStretch whole = TextureStretchSource(kTextureStretchedWhole, 801, 401, 4500, 3000, 15, 15);
  EXPECT_EQ(whole.SourceWidth, 300);
  EXPECT_EQ(whole.SourceHeight, 200);
}

TEST_F(WindowTextureTest, WholePixels) {
  EXPECT_EQ(TwipsToWholePixels(29, 15), 1);
  EXPECT_EQ(TwipsToWholePixels(30, 15), 2);
  EXPECT_EQ(TwipsToWholePixels(22.5, 15), 1);  // 22.5 rounds to 22
  EXPECT_EQ(TwipsToWholePixels(40000, 15), 2666);
  EXPECT_EQ(TwipsToWholePixels(40000, 0.4f), 0);
}

TEST_F(WindowTextureTest, LoadingReadsTheCompanionWithoutRegardToCase) {
  TempFolder folder;
  MainState().TexturesFolder = folder.Path().string();
  std::ofstream(folder.File("Linen.JPG")) << "picture";
  std::ofstream(folder.File("linen.jpg.TXT")) << "BACKCOLOR=FF\nMETHOD=1\n";
  WindowTexture().TextureForeColor = 0x111111;  // left from an earlier texture
  Setting().BckImage = "linen.jpg";
  std::vector<std::string> loaded;
  LoadWindowTexture([&loaded](const std::string& path) {
    loaded.push_back(path);
    return TexturePicture::kLoaded;
  });
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], folder.File("Linen.JPG"));
  EXPECT_EQ(Setting().BckImage, "linen.jpg");
  EXPECT_EQ(WindowTexture().TextureBackColor, 0x0000FF);
  EXPECT_EQ(WindowTexture().TextureForeColor, kNoColor);
  EXPECT_EQ(WindowTexture().TextureMethod, 1);
}

TEST_F(WindowTextureTest, APictureThatDoesNotLoadClearsTheTexture) {
  TempFolder folder;
  MainState().TexturesFolder = folder.Path().string();
  std::ofstream(folder.File("bad.jpg.txt")) << "BACKCOLOR=FF\n";
  for (const char* name : {"bad.jpg", "missing.jpg", "../escape.jpg"}) {
    SCOPED_TRACE(name);
    std::ofstream(folder.File("bad.jpg")) << "not a picture";
    Setting().BckImage = name;
    WindowTexture().TextureMethod = 2;
    LoadWindowTexture([](const std::string&) { return TexturePicture::kNone; });
    EXPECT_EQ(Setting().BckImage, "");
    EXPECT_EQ(WindowTexture().TextureBackColor, kNoColor);
    EXPECT_EQ(WindowTexture().TextureMethod, 0);
  }
  // No texture chosen: the loader is asked to empty its picture.
  Setting().BckImage = "";
  std::string asked = "unset";
  LoadWindowTexture([&asked](const std::string& path) {
    asked = path;
    return TexturePicture::kNone;
  });
  EXPECT_EQ(asked, "");
}

// A picture refused for its size is the user's choice all the same: the
// setting stays (it is saved at Quit), and the window has no texture and
// no companion colours.
TEST_F(WindowTextureTest, APictureTooLargeKeepsTheSettingAndGivesNoTexture) {
  TempFolder folder;
  MainState().TexturesFolder = folder.Path().string();
  std::ofstream(folder.File("Wide.png")) << "picture";
  std::ofstream(folder.File("Wide.png.txt")) << "BACKCOLOR=FF\nMETHOD=1\n";
  Setting().BckImage = "Wide.png";
  WindowTexture().TextureMethod = 2;
  LoadWindowTexture([](const std::string&) { return TexturePicture::kTooLarge; });
  EXPECT_EQ(Setting().BckImage, "Wide.png");
  EXPECT_EQ(WindowTexture().TextureBackColor, kNoColor);
  EXPECT_EQ(WindowTexture().TextureMethod, 0);
}

// A texture file past the bound, sparse on disk, is refused before the
// picture loader sees it (a loader takes seconds over gigabytes); one at
// the bound is handed on.
TEST_F(WindowTextureTest, ATextureFilePastTheBoundIsNeverRead) {
  TempFolder folder;
  MainState().TexturesFolder = folder.Path().string();
  struct SizeCase {
    std::uintmax_t size;
    bool handed_on;
  };
  const auto bound = static_cast<std::uintmax_t>(kMaxTextureFileBytes);
  for (const SizeCase c : {SizeCase{bound, true}, SizeCase{bound + 1, false}, SizeCase{std::uintmax_t{2} << 30, false}}) {
    SCOPED_TRACE(c.size);
    std::ofstream(folder.File("Huge.bmp")) << "BM";
    std::filesystem::resize_file(folder.File("Huge.bmp"), c.size);
    std::ofstream(folder.File("Huge.bmp.txt")) << "BACKCOLOR=FF\n";
    Setting().BckImage = "Huge.bmp";
    std::vector<std::string> asked;
    LoadWindowTexture([&asked](const std::string& path) {
      asked.push_back(path);
      return path.empty() ? TexturePicture::kNone : TexturePicture::kLoaded;
    });
    EXPECT_EQ(asked, std::vector<std::string>{c.handed_on ? folder.File("Huge.bmp") : ""});
    EXPECT_EQ(Setting().BckImage, "Huge.bmp");  // refused for its size, still chosen
    EXPECT_EQ(WindowTexture().TextureBackColor, c.handed_on ? 0x0000FF : kNoColor);
  }
}

TEST_F(WindowTextureTest, SkinColours) {
  SetSysColor(system_color::kWindow, 0xEEEEEE);
  SetSysColor(system_color::kWindowText, 0x111111);
  SetSysColor(system_color::kGrayText, 0x777777);
  MainState().TextureAverageColor = 0x202020;  // dark

  // Without InColour and without companion colours: the system's.
  EXPECT_EQ(GetSkinBackColor(), 0xEEEEEE);
  EXPECT_EQ(GetSkinTextColor(), 0x111111);
  EXPECT_EQ(GetSkinDimColor(), 0x777777);

  // InColour follows the texture; the dim colour stays the system's.
  Setting().InColour = true;
  EXPECT_EQ(GetSkinBackColor(), 0x202020);
  EXPECT_EQ(GetSkinTextColor(), kWhite);
  MainState().TextureAverageColor = 0xE0E0E0;
  EXPECT_EQ(GetSkinTextColor(), kBlack);
  EXPECT_EQ(GetSkinDimColor(), 0x777777);

  // The companion's colours win either way.
  ReadTextureCompanion("BACKCOLOR=FF\nFORECOLOR=FF00\nGREYCOLOR=FF0000", WindowTexture());
  for (const bool in_colour : {true, false}) {
    Setting().InColour = in_colour;
    EXPECT_EQ(GetSkinBackColor(), 0x0000FF);
    EXPECT_EQ(GetSkinTextColor(), 0x00FF00);
    EXPECT_EQ(GetSkinDimColor(), 0xFF0000);
  }
  // FFFFFFFF leaves the text colour to the system or InColour rule.
  ReadTextureCompanion("FORECOLOR=FFFFFFFF", WindowTexture());
  Setting().InColour = false;
  EXPECT_EQ(GetSkinTextColor(), 0x111111);
}

}  // namespace
