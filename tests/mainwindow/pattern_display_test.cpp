// The display of the loaded pattern over a window of plain values: the
// symbols, the preview's geometry and background, the pages shown instead,
// the enabled commands, and the switch of the output target.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "commands/command_state.h"
#include "commands/output_target.h"
#include "fake_display_window.h"
#include "formats/format_families.h"
#include "formats/loader_ports.h"
#include "formats/pattern_file.h"
#include "formats/patternmaker/pattern_maker_reader.h"
#include "kit/model_builder.h"
#include "kit/pattern_maker_file.h"
#include "kit/test_files.h"
#include "mainwindow/info_pages.h"
#include "mainwindow/pattern_display.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

// Shows small built patterns through ShowLoadedPattern and looks at what reaches a fake window, a
// fake glyph source and the global state. The path under test starts with the choice of a symbol
// for each colour, goes on to the geometry and background of the preview, and ends with the
// enabled commands; at several points an information page takes the drawing's place. MainState,
// Setting, ExportRun and Commands are shared by the whole program, so each test starts from new
// values. The last tests cover the output target, which redraws through the loader window port,
// and the sewing speed.
class PatternDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
    Setting() = Settings{};
    Setting().Language = "English";
    // Comes after the folder and the language name are set, since the texts are looked up by both.
    LoadLanguage();
    ExportRun() = ExportRunState{};
    Commands() = CommandState{};
    // The expected positions and sizes in the tests below are worked out from this area of 5000 x
    // 4000 twips.
    MainState().PreviewAreaWidth = 5000;
    MainState().PreviewAreaHeight = 4000;
  }
  void TearDown() override {
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
    Commands() = CommandState{};
  }

  // A 4 x 4 PixelHobby board (a family always shown) of two colours.
  static PatternModel Board() {
    ModelBuilder b;
    // Only the cells (1, 1) and (2, 2) are filled, one in each colour. Colours count from 1;
    // palette entry 0 is the fabric, whose fill colour becomes the preview's background.
    b.Chart(4, 4).AddColor(1, "DMC", "321", 0x2020C0).AddColor(2, "DMC", "310", 0).Full(1, 1, 1).Full(2, 2, 2);
    b.Symbol(1, 65, "Sym").Symbol(2, 66, "Sym");
    b.Identity(family::kPixelHobby, 1, 0, 0, "");
    PatternModel p = b.Build();
    // As after a reset of the model: nothing shown yet.
    for (PaletteEntry& e : p.Palette) e.DisplaySymbolCode = 0;
    return p;
  }

  FakeDisplayWindow window_;
  FakeGlyphs glyphs_;
};

// Symbols.

TEST_F(PatternDisplayTest, SecondEntryWithTheSameSymbolTakesTheLowestFreeDrawableCode) {
  PatternModel p = Board();
  // Both entries now ask for 65 in the same font. The first keeps it, and the second searches
  // upwards from 32, where 33 is the first code that draws something.
  p.Palette[2].SymbolCode = 65;
  const std::vector<std::string> fonts = AssignDisplaySymbols(p, glyphs_);
  EXPECT_EQ(fonts, std::vector<std::string>{"Sym"});
  EXPECT_EQ(p.Palette[1].DisplaySymbolCode, 65);
  EXPECT_EQ(p.Palette[2].DisplaySymbolCode, 33);  // 32 draws nothing
  // Two entries share one font, and the glyph source is prepared once for both.
  EXPECT_EQ(glyphs_.prepared, 1);
}

TEST_F(PatternDisplayTest, SymbolsOutsideTheCharactersTakeFreeDrawableCodes) {
  PatternModel p = Board();
  p.Palette[1].SymbolCode = 5;
  p.Palette[2].SymbolCode = 300;
  // With 32 and 33 both blank the search for the first entry ends at 34. That code is then taken,
  // so the second entry gets 35.
  glyphs_.blank.insert({"Sym", 33});
  AssignDisplaySymbols(p, glyphs_);
  EXPECT_EQ(p.Palette[1].DisplaySymbolCode, 34);
  EXPECT_EQ(p.Palette[2].DisplaySymbolCode, 35);
  // A code found blank stays taken: it is asked once in the call.
  EXPECT_EQ((glyphs_.asked[{"Sym", 33}]), 1);
  EXPECT_EQ((glyphs_.asked[{"Sym", 32}]), 1);
}

TEST_F(PatternDisplayTest, ADisplaySymbolTheFontDrawsIsKept) {
  PatternModel p = Board();
  p.Palette[1].SymbolCode = 0;  // as the own format stores a symbol shown elsewhere
  // The stored symbol 0 is no usable character, but the display symbol 70 is drawn by the font and
  // free, so it stays. The second entry has no display symbol yet and takes its own 66.
  p.Palette[1].DisplaySymbolCode = 70;
  AssignDisplaySymbols(p, glyphs_);
  EXPECT_EQ(p.Palette[1].DisplaySymbolCode, 70);
  EXPECT_EQ(p.Palette[2].DisplaySymbolCode, 66);
}

TEST_F(PatternDisplayTest, AKeptDisplaySymbolNeverDoublesAnotherEntrysSymbol) {
  ModelBuilder b;
  b.Chart(2, 2).AddColor(1, "DMC", "1", 1).AddColor(2, "DMC", "2", 2).AddColor(3, "DMC", "3", 3);
  b.Symbol(1, 65, "Sym").Symbol(2, 65, "Sym").Symbol(3, 66, "Sym");
  PatternModel p = b.Build();
  // Entry 2 cannot have its own 65, which entry 1 holds, and its leftover 66 is the own symbol of
  // entry 3. Although entry 3 comes later in the palette, its claim goes first, so entry 2 falls
  // to the free code 33.
  p.Palette[2].DisplaySymbolCode = 66;  // left from an earlier display
  AssignDisplaySymbols(p, glyphs_);
  EXPECT_EQ(p.Palette[1].DisplaySymbolCode, 65);
  EXPECT_EQ(p.Palette[3].DisplaySymbolCode, 66);
  EXPECT_EQ(p.Palette[2].DisplaySymbolCode, 33);
}

TEST_F(PatternDisplayTest, AnEmptyFontBecomesArialAndSharesItsSymbols) {
  PatternModel p = Board();
  p.Palette[1].SymbolFont = "";
  p.Palette[2].SymbolFont = "Arial";
  p.Palette[2].SymbolCode = 65;
  const std::vector<std::string> fonts = AssignDisplaySymbols(p, glyphs_);
  // The replacement is written back into the palette. From then on both entries are in one font,
  // so their equal codes collide and the font is listed once.
  EXPECT_EQ(p.Palette[1].SymbolFont, "Arial");
  EXPECT_EQ(fonts, std::vector<std::string>{"Arial"});
  EXPECT_EQ(p.Palette[2].DisplaySymbolCode, 33);

  ShowLoadedPattern(window_, p, glyphs_);
  EXPECT_EQ(window_.fonts, std::vector<std::string>{"Arial"});
}

TEST_F(PatternDisplayTest, FontsAreListedInOrderOfFirstUse) {
  PatternModel p = Board();
  p.Palette[1].SymbolFont = "Second";
  p.Palette[2].SymbolFont = "First";
  EXPECT_EQ(AssignDisplaySymbols(p, glyphs_), (std::vector<std::string>{"Second", "First"}));
  // The index counts from 1, which leaves 0 to mean "not found"; the comparison is case-sensitive.
  EXPECT_EQ(FindSymbolFontIndex({"Second", "First"}, "First"), 2);
  EXPECT_EQ(FindSymbolFontIndex({"Second", "First"}, "first"), 0);
  EXPECT_EQ(FindSymbolFontIndex({}, "First"), 0);
}

TEST_F(PatternDisplayTest, NoColoursNoSymbolWorkAndAnEmptyFontList) {
  PatternModel p = Board();
  // The palette still holds its entries; the count alone decides that there is nothing to do.
  p.ColorCount = 0;
  EXPECT_TRUE(AssignDisplaySymbols(p, glyphs_).empty());
  EXPECT_EQ(glyphs_.prepared, 0);
  ShowLoadedPattern(window_, p, glyphs_);
  EXPECT_TRUE(window_.fonts.empty());
}

// Geometry and drawing.

TEST_F(PatternDisplayTest, AFourByFourChartInAFiveThousandByFourThousandArea) {
  // The cells are square and the smaller side decides: (4000 - 303) / 4 = 924.25. Four cells and
  // the 303 twips round them make 4000 again, for the width as for the height. The legend begins
  // 30 twips below the lower edge at 300 + 4000.
  const PreviewGeometry g = ChartPreviewGeometry(5000, 4000, 4, 4);
  EXPECT_FLOAT_EQ(g.CellSize, 924.25f);
  EXPECT_FLOAT_EQ(g.Width, 4000);
  EXPECT_FLOAT_EQ(g.Height, 4000);
  EXPECT_FLOAT_EQ(g.Left, 4760);
  EXPECT_FLOAT_EQ(g.Top, 300);
  EXPECT_FLOAT_EQ(g.LegendTop, 4330);

  PatternModel p = Board();
  ShowLoadedPattern(window_, p, glyphs_);
  ASSERT_EQ(window_.placed.size(), 1u);
  EXPECT_FLOAT_EQ(window_.placed[0].Left, 4760);
  EXPECT_FLOAT_EQ(window_.placed[0].Width, 4000);
  EXPECT_FLOAT_EQ(window_.legend_top, 4330);
  // The sewing bar, 2790 twips wide, is centred under the box: 4760 + 605 = 5365. The open
  // button's position counts from the box itself, so its left is (4000 - 900) / 2 = 1550 without
  // the 4760.
  EXPECT_FLOAT_EQ(window_.sewing_bar.first, 4760 + (4000 - 2790) * 0.5f);
  EXPECT_FLOAT_EQ(window_.open_button.first, (4000 - 900) * 0.5f);
  EXPECT_FLOAT_EQ(window_.open_button.second, 4000 - 270);
  EXPECT_FLOAT_EQ(MainState().PreviewCellSize, 924.25f);
  EXPECT_EQ(window_.clears, std::vector<Color>{p.Palette[0].FillColor});
  EXPECT_EQ(MainState().PreviewBackColor, p.Palette[0].FillColor);

  // The cell (1, 1) is filled 144 twips inside the box.
  const auto& ops = window_.surface->Ops();
  const bool cell_drawn = std::any_of(ops.begin(), ops.end(), [](const RecordedOp& op) {
    return op.Op == SurfaceOp::kFilledBox && op.X1 == 144 && op.Y1 == 144;
  });
  EXPECT_TRUE(cell_drawn);
  EXPECT_TRUE(MainState().PatternDisplayed);
  EXPECT_EQ(MainState().InfoPageMode, -1);
  // The placement is also kept among the command state, with the same values the window was given.
  const PreviewPlacement& saved = Commands().SavedPreviewPlacement;
  EXPECT_FLOAT_EQ(saved.LegendTop, 4330);
  EXPECT_FLOAT_EQ(saved.Left, 4760);
  EXPECT_FLOAT_EQ(saved.Height, 4000);
}

// A machine design's sewing bar stands between the box and the copyright
// line, wide or tall; the line (390 twips) ends above the command row,
// which begins 855 twips below the preview area.
TEST_F(PatternDisplayTest, TheSewingBarStandsBetweenTheDesignAndItsLine) {
  constexpr float kBar = 285;
  // A wide, a tall and an extremely narrow design, so that both the width and the height get to
  // decide the size. The last check allows the line to begin at 4855 - 390 = 4465 at the latest.
  for (const auto& [width, height] : {std::pair{400, 100}, std::pair{100, 400}, std::pair{100, 4000}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const PreviewGeometry g = DesignPreviewGeometry(5000, 4000, width, height);
    EXPECT_GE(g.SewingBarTop, g.Top + g.Height);
    EXPECT_FLOAT_EQ(g.LegendTop, g.SewingBarTop + kBar);
    EXPECT_LE(g.LegendTop + 390, 4000 + 855);
  }
  // A chart has no bar to make room for.
  const PreviewGeometry chart = ChartPreviewGeometry(5000, 4000, 100, 400);
  EXPECT_FLOAT_EQ(chart.SewingBarTop, chart.LegendTop);
  // The room for the bar is taken from the area's height before scaling: a design in 4000 twips is
  // as high as a chart of the same proportions in 4000 - 285 = 3715.
  EXPECT_FLOAT_EQ(DesignPreviewGeometry(5000, 4000, 100, 400).Height, ChartPreviewGeometry(5000, 4000 - kBar, 100, 400).Height);
}

TEST_F(PatternDisplayTest, BackgroundsByTargetAndKind) {
  PatternModel p = Board();
  Setting().TransparentBackground = {true, true};
  ShowLoadedPattern(window_, p, glyphs_);
  EXPECT_EQ(window_.Count("CopyTexture"), 1);
  EXPECT_EQ(window_.Count("ClearPreview"), 0);

  MainState().OutputTarget = 1;
  ShowLoadedPattern(window_, p, glyphs_);
  // The transparent setting is still on here, yet the second output target gets plain white and no
  // texture.
  EXPECT_EQ(window_.clears.back(), 0xFFFFFF);

  Setting().TransparentBackground = {false, false};
  MainState().OutputTarget = 0;
  ModelBuilder design;
  design.Embroidery(200, 100).AddColor(1, "", "", 0xFF).Stitch(0, 0, 1).Stitch(200, 100, 1);
  design.Identity(family::kEmbroidery, 1, 0, 0, "");
  PatternModel e = design.Build();
  ShowLoadedPattern(window_, e, glyphs_);
  EXPECT_EQ(window_.clears.back(), e.Palette[0].FillColor);
  // A design has this option, while the plain chart further below has it off.
  EXPECT_TRUE(window_.options[16]);
  EXPECT_TRUE(window_.options[2]);
}

// The fabric texture setting names a file of the machine textures folder
// only; a path out of it paints nothing.
TEST_F(PatternDisplayTest, TheFabricTextureIsAFileOfItsFolder) {
  TempFolder root;
  std::filesystem::create_directories(root.Path() / "Machine");
  MainState().MachineTexturesFolder = root.File("Machine");
  const std::string inside = root.File("Machine/cloth.bmp");
  const std::string outside = root.File("secret.bmp");
  std::ofstream(inside) << "x";
  std::ofstream(outside) << "x";
  ModelBuilder design;
  design.Embroidery(200, 100).AddColor(1, "", "", 0xFF).Stitch(0, 0, 1).Stitch(200, 100, 1);
  design.Identity(family::kEmbroidery, 1, 0, 0, "");
  PatternModel e = design.Build();
  Setting().TransparentBackground = {false, false};
  // Both files exist and both have a picture in the fake window, so only the rule about the folder
  // can keep the outer one from being painted.
  window_.pictures = {{inside, {100, 100}}, {outside, {100, 100}}};
  // The painted case comes first: a picture operation left over from it would make the two cases
  // after it fail.
  for (const auto& [name, painted] : {std::pair{"cloth.bmp", true}, {"../secret.bmp", false}, {"", false}}) {
    Setting().EmbBckTx = name;
    ShowLoadedPattern(window_, e, glyphs_);
    const auto& ops = window_.surface->Ops();
    const bool any = std::any_of(ops.begin(), ops.end(), [](const RecordedOp& op) { return op.Op == SurfaceOp::kPicture; });
    EXPECT_EQ(any, painted) << name;
  }
}

TEST_F(PatternDisplayTest, AnOwnerButtonGetsTheFocus) {
  PatternModel p = Board();
  ShowLoadedPattern(window_, p, glyphs_, 21, 0);
  EXPECT_EQ(window_.focused, std::vector<int>{21});
}

TEST_F(PatternDisplayTest, TheCopyrightLineUnderThePreview) {
  PatternModel p = Board();
  p.LibraryAuthor = "Ann";
  p.PatternCopyright = "2005";
  ShowLoadedPattern(window_, p, glyphs_);
  // The year stands before the name. The pattern has no author of its own, so the library's is
  // used and also written into the pattern, as the next check shows.
  EXPECT_EQ(window_.legend, "Copyright \u00A9 2005 Ann");
  EXPECT_EQ(p.PatternAuthor, "Ann");
}

// What is shown instead.

TEST_F(PatternDisplayTest, PackagedCrossStitchProFilesShowTheirPages) {
  PatternModel p = Board();
  p.LoadedFormatFamily = family::kXSProXsmPackage;
  ShowLoadedPattern(window_, p, glyphs_);
  p.LoadedFormatFamily = family::kXSProXspPackage;
  ShowLoadedPattern(window_, p, glyphs_);
  EXPECT_EQ(window_.pages, (std::vector<int>{3, 15}));
  EXPECT_FALSE(MainState().PatternDisplayed);
}

// A Pattern Maker chart of empty cells whose only stitch is of a kind no
// reader here reads (a specialty stitch, object type 7) shows page 17, not
// a blank chart; one that also holds a stitch the reader reads is drawn.
TEST_F(PatternDisplayTest, AChartOfStitchesNotShownSaysSoOnPage17) {
  PatternMakerFile file;
  file.Version = 0x0407;
  file.Width = 3;
  file.Height = 2;
  PatternMakerColour black;
  black.Brand = 1;
  black.Number = "310";
  black.Name = "Black";
  file.Colours = {black};
  // One code for each of the 3 x 2 cells.
  file.GridCodes = std::vector<std::uint16_t>(6, 0x0F00);  // empty cells
  PatternMakerObject specialty;
  specialty.Type = 7;
  specialty.Fields = std::string(10, '\x01');
  file.Objects = {specialty};
  // Runs the real content reader over the built bytes. The family is set by hand afterwards, since
  // a pattern of family 0 would end on page 5 before its stitches matter.
  const auto read = [](const PatternMakerFile& f) {
    PatternModel p;
    ResetPattern(p);
    const std::string bytes = f.Bytes();
    EXPECT_TRUE(ReadPatternBytes(p, bytes, ReadPatternMakerContent));
    p.LoadedFormatFamily = family::kPatternMakerPat;
    return p;
  };
  PatternModel only = read(file);
  ASSERT_TRUE(only.HasUnreadStitches);
  ShowLoadedPattern(window_, only, glyphs_);
  EXPECT_EQ(window_.pages, std::vector<int>{17});
  EXPECT_FALSE(MainState().PatternDisplayed);
  EXPECT_TRUE(window_.placed.empty());
  const std::vector<InfoLine> lines = InfoPageLines(17, 4000);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].Text, "Its stitches are of kinds this program does not show.");

  file.GridCodes[4] = 0x0000;  // colour 1 in one cell
  // The fake window collects page numbers over all calls, so the first page 17 has to go before
  // the second display.
  window_.pages.clear();
  PatternModel some = read(file);
  // The flag is set in this chart as well. It does not lead to page 17 by itself; that page also
  // needs a chart with nothing else to draw.
  ASSERT_TRUE(some.HasUnreadStitches);
  ShowLoadedPattern(window_, some, glyphs_);
  EXPECT_TRUE(window_.pages.empty());
  EXPECT_TRUE(MainState().PatternDisplayed);
}

TEST_F(PatternDisplayTest, AnUnknownFileShowsPageFiveAndDisablesThePreview) {
  PatternModel p = Board();
  p.LoadedFormatFamily = 0;
  ShowLoadedPattern(window_, p, glyphs_);
  EXPECT_EQ(window_.pages, std::vector<int>{5});
  EXPECT_FALSE(window_.preview_enabled);
  EXPECT_TRUE(window_.placed.empty());
}

// A step that throws while a pattern is shown leaves the "cannot be shown"
// page and the pattern's commands off; the program goes on.
TEST_F(PatternDisplayTest, AFailingStepShowsTheCannotBeShownPage) {
  class ThrowingGlyphs final : public GlyphTestPort {
   public:
    // The first question about a glyph throws, so the failure falls into the choice of symbols,
    // before anything is placed. The exception has to end inside ShowLoadedPattern.
    bool FontHasGlyph(const std::string&, int) override { throw std::runtime_error("damaged"); }
  } glyphs;
  PatternModel p = Board();
  // Switched on beforehand, so that finding them off afterwards is the work of the failed display
  // and not their initial value.
  for (int index : {2, 4, 8, 9}) window_.commands[index] = true;
  ASSERT_NO_THROW(ShowLoadedPattern(window_, p, glyphs));
  EXPECT_EQ(window_.pages, std::vector<int>{5});
  EXPECT_FALSE(MainState().PatternDisplayed);
  EXPECT_FALSE(window_.preview_enabled);
  for (int index : {2, 4, 8, 9}) EXPECT_FALSE(window_.commands[index]) << index;
}

TEST_F(PatternDisplayTest, TheSubFormatMaskWithVariantZeroTestsTheFirstBit) {
  PatternModel p = Board();
  p.LoadedFormatVariant = 0;
  EXPECT_TRUE(IsFormatVariantEnabled(p));
  // All bits but the lowest are set. Variant 0 tests that lowest bit and is off, while variant 2
  // below tests a higher one and is on.
  MainState().ImportVersionMask[family::kPixelHobby] = 0xFFFFFFFEu;
  EXPECT_FALSE(IsFormatVariantEnabled(p));
  ShowLoadedPattern(window_, p, glyphs_);
  EXPECT_EQ(window_.pages, std::vector<int>{2});
  EXPECT_FALSE(MainState().PatternDisplayed);

  p.LoadedFormatVariant = 2;
  EXPECT_TRUE(IsFormatVariantEnabled(p));
  // The container being browsed decides for its members.
  MainState().SelectedFileFamily = family::kPCStitchLibrary;
  MainState().ImportVersionMask[family::kPCStitchLibrary] = 0;
  EXPECT_FALSE(IsFormatVariantEnabled(p));
  p.LoadedFormatFamily = family::kOwnDesign;
  EXPECT_TRUE(IsFormatVariantEnabled(p));
}

TEST_F(PatternDisplayTest, ABatchExportWithFastLoadingShowsPageSixAfterTheSymbols) {
  PatternModel p = Board();
  p.Palette[2].SymbolCode = 65;
  // Only the drawing is skipped in the batch. The symbols and the font list are still worked out,
  // so the doubled 65 is resolved to 33 before the page appears.
  ExportRun().SkipPreviewInBatch = true;
  ShowLoadedPattern(window_, p, glyphs_);
  EXPECT_EQ(window_.pages, std::vector<int>{6});
  EXPECT_EQ(p.Palette[2].DisplaySymbolCode, 33);
  EXPECT_EQ(window_.fonts, std::vector<std::string>{"Sym"});
  EXPECT_TRUE(window_.placed.empty());
}

// Enabled commands.

TEST_F(PatternDisplayTest, CommandsFollowThePatternAndTheExport) {
  PatternModel p = Board();
  ShowLoadedPattern(window_, p, glyphs_);
  for (int index : {2, 4, 8, 9}) EXPECT_TRUE(window_.commands[index]) << index;
  EXPECT_TRUE(window_.preview_enabled);
  EXPECT_FALSE(window_.options[2]);  // no back stitches, knots or beads
  EXPECT_FALSE(window_.options[16]);

  // A single back stitch turns option 2 on. The options follow the content of the pattern even
  // during an export, whereas the commands and the preview are off while it runs.
  p.BackStitches.Add(BackStitch{0, 2, 0, 2, 1, 0});
  ExportRun().ExportRunning = true;
  ShowLoadedPattern(window_, p, glyphs_);
  for (int index : {2, 4, 8, 9}) EXPECT_FALSE(window_.commands[index]) << index;
  EXPECT_FALSE(window_.preview_enabled);
  EXPECT_TRUE(window_.options[2]);
}

TEST_F(PatternDisplayTest, APictureIsScaledIntoTheAreaAndLeavesTheChartCommandsOff) {
  TempFolder temp;
  const std::string picture = temp.File("page.bmp");
  // Two bytes are enough, since the file only has to exist; the picture's size comes from the fake
  // window.
  std::ofstream(picture) << "BM";
  PatternModel p = Board();
  p.PictureViewMode = 3;
  p.TempPictureFilePath = picture;
  ShowLoadedPattern(window_, p, glyphs_);
  ASSERT_EQ(window_.placed.size(), 1u);
  // 1500 x 3000 twips: the height decides, (4000 - 303) / 3000.
  const float scale = (4000.0f - 303) / 3000;
  EXPECT_FLOAT_EQ(MainState().PreviewCellSize, scale);
  EXPECT_FLOAT_EQ(window_.placed[0].Height, 4000);
  EXPECT_EQ(window_.Count("StretchWorkPicture"), 1);
  // The fake window's initial value is still there: a picture needs no symbols, so no font list is
  // handed over.
  EXPECT_EQ(window_.fonts, std::vector<std::string>{"(untouched)"});
  for (int index : {2, 4, 9}) EXPECT_FALSE(window_.commands[index]) << index;
  EXPECT_TRUE(window_.commands[8]);
}

TEST_F(PatternDisplayTest, AMissingPictureLeavesThePreviewAsItWas) {
  PatternModel p = Board();
  p.PictureViewMode = 1;
  p.TempPictureFilePath = "/nonexistent/page.bmp";
  ShowLoadedPattern(window_, p, glyphs_);
  // No new placement is made, but the browsing controls come back and the pattern still counts as
  // displayed.
  EXPECT_TRUE(window_.placed.empty());
  EXPECT_EQ(window_.Count("ShowBrowsingControls-1"), 1);
  EXPECT_TRUE(MainState().PatternDisplayed);
}

// The output target.

class CountingLoaderWindow final : public LoaderWindowPort {
 public:
  int shown = 0;
  void ShowLoadedPattern() override { ++shown; }
  void BuildPatternInfo() override {}
  void ShowInfoPage(int, int) override {}
  void EnablePreview(bool) override {}
  void ShowMemberList(const std::vector<MemberRow>&) override {}
  void SetMemberLabel(const std::string&) override {}
  void ClearPreviewLabel() override {}
  void SetPreviousFolderCaption(const std::string&) override {}
};

TEST_F(PatternDisplayTest, SetOutputTargetRedrawsOnlyAChange) {
  CountingLoaderWindow loader;
  SetLoaderWindowPort(&loader);
  MainState().PatternDisplayed = true;
  // The target is already 0 after SetUp, so nothing is redrawn.
  SetOutputTarget(0);
  EXPECT_EQ(loader.shown, 0);
  SetOutputTarget(1);
  EXPECT_EQ(MainState().OutputTarget, 1);
  EXPECT_EQ(loader.shown, 1);
  // Without a displayed pattern the new target is stored, but there is nothing to redraw and the
  // count stays at 1.
  MainState().PatternDisplayed = false;
  SetOutputTarget(0);
  EXPECT_EQ(MainState().OutputTarget, 0);
  EXPECT_EQ(loader.shown, 1);
  // The loader is a local object, so the global port must not keep pointing to it after the test.
  SetLoaderWindowPort(nullptr);
}

// The sewing speed.

TEST_F(PatternDisplayTest, TheSpeedSliderSetsTheDelayUnlessMuted) {
  SewingSpeedChanged(3);
  EXPECT_EQ(Setting().SewDelay, 3);
  // The slider's position 3 is stored as it is, together with the delay derived from it, 20 ms.
  EXPECT_EQ(Setting().SewDelayMs, 20);
  // While events are muted a slider change is ignored, so the 8 leaves the stored 3 in place.
  MainState().EventsMuted = true;
  SewingSpeedChanged(8);
  EXPECT_EQ(Setting().SewDelay, 3);
}

}  // namespace
