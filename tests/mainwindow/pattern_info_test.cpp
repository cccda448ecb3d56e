// The caption above the preview and the information text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "formats/format_families.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "mainwindow/pattern_info.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;

// The fixture drives two globals, MainState() and Setting(), and each test body adds to them
// before it calls the code. The tests compare literal English texts, so they hold only with the
// English language loaded.
class PatternInfoTest : public ::testing::Test {
 protected:
  // Both globals are replaced whole before single fields are set; the other way round the folder
  // and the language would be wiped. LoadLanguage takes no arguments, so it comes last, once both
  // are in place.
  void SetUp() override {
    MainState() = MainWindowState{};
    MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
    Setting() = Settings{};
    Setting().Language = "English";
    LoadLanguage();
  }
  // Clears what a test left behind, such as an output target of 1 or an archive member count,
  // which would change the caption in a later test. Settings are renewed by the next SetUp
  // instead.
  void TearDown() override { MainState() = MainWindowState{}; }

  // Charts are 10 wide and 20 high with two colours; the caption test relies on exactly these
  // numbers. Tests that need a caption without size or colours set the fields to 0 afterwards.
  static PatternModel Chart(int family, int variant) {
    ModelBuilder b;
    b.Chart(10, 20).AddColor(1, "DMC", "321", 0xFF).AddColor(2, "DMC", "310", 0);
    b.Identity(family, variant, 0, 0, "");
    return b.Build();
  }
  // The lines of the information text.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits at CR LF pairs only; a lone line feed stays inside its line. For "a\r\nb" the first
    // find gives 1, "a" is stored and the search goes on from 3, past both characters.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    // The rest after the last break is kept even when empty: a text that ends in a break gives an
    // empty last line, and an empty text gives one empty line. A stray break therefore shows up in
    // a count of lines.
    lines.push_back(text.substr(start));
    return lines;
  }
  // Compares whole lines, not parts of them, so a longer label or a trailing addition does not
  // count as a match.
  static bool HasLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

struct CaptionCase {
  int family;
  int variant;
  int kind;
  std::uint16_t key;
  const char* product;
};

// Needs no language loaded, because the rows are compared by text key and not by the translated
// text.
class CaptionTable : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTable, KeyAndProduct) {
  const CaptionCase& c = GetParam();
  const CaptionRow row = CaptionRowOf(static_cast<std::int16_t>(c.family), static_cast<std::int16_t>(c.variant),
                                      static_cast<std::int16_t>(c.kind));
  EXPECT_EQ(row.Key, c.key);
  EXPECT_EQ(row.Product, c.product);
}

// Within a family the variant can change the key (1/4 against 1/5) or the product (16/2 against
// 16/4). A negative family is looked up in its own right: -13 has a row, -19 has none. No row
// means key 0 and an empty product, while 98 has a key but no product.
INSTANTIATE_TEST_SUITE_P(
    Families, CaptionTable,
    ::testing::Values(
        CaptionCase{1, 4, 0, tk::kCaptionPattern, "PCStitch\u00AE"},
        CaptionCase{1, 5, 0, tk::kCaptionViewerFile, "PCStitch\u00AE"},
        CaptionCase{2, 1, 1, tk::kCaptionChart, "Pattern Maker\u00AE"},
        CaptionCase{3, 1, 3, tk::kCaptionFont, "Pattern Maker\u00AE"},
        CaptionCase{6, 0, 0, tk::kCaptionFont, "PCStitch\u00AE"},
        CaptionCase{7, 0, 0, tk::kCaptionCustomStitch, "PCStitch\u00AE"},
        CaptionCase{10, 1, 0, tk::kCaptionMotif, "Velmorin"},
        CaptionCase{12, 1, 0, tk::kCaptionLibrary, "Velmorin"},
        CaptionCase{13, 1, 0, tk::kCaptionMotif, "XS Pro\u00AE"},
        CaptionCase{-13, 0, 0, tk::kCaptionPackagedPattern, "XS Pro\u00AE"},
        CaptionCase{15, 1, 0, tk::kCaptionChart, "Stitch\u00AE 2008 | X-Stitch\u00AE"},
        CaptionCase{16, 2, 0, tk::kCaptionArchive, "7z"},
        CaptionCase{16, 4, 0, tk::kCaptionArchive, "Bz2"},
        CaptionCase{17, 3, 0, tk::kCaptionMotif, "WinStitch\u00AE 2010"},
        CaptionCase{18, 3, 0, tk::kCaptionDesign, "PES"},
        CaptionCase{18, 18, 0, tk::kCaptionDrawing, "AutoCAD\u00AE DXF"},
        CaptionCase{18, 21, 0, tk::kCaptionDesign, "PSF"},
        CaptionCase{20, 1, 0, tk::kCaptionBorder, "WinStitch\u00AE 2009"},
        CaptionCase{21, 3, 0, tk::kCaptionPattern, "XS Designer Gold\u00AE"},
        CaptionCase{25, 9, 0, tk::kCaptionDesign, "Machine Quilting Robot\u00AE"},
        CaptionCase{26, 1, 0, tk::kCaptionPattern, "PixelHobby\u00AE"},
        CaptionCase{98, 0, 0, tk::kCaptionTextPage, ""},
        CaptionCase{99, 0, 0, tk::kCaptionPattern, "Tolvarenne"},
        CaptionCase{0, 0, 0, 0, ""},
        CaptionCase{-19, 0, 0, 0, ""},
        CaptionCase{97, 0, 0, 0, ""}));

// Shares the suite name with the parameterised tests without a clash, since those are registered
// under the prefix "Families/".
TEST(CaptionTable, TheJggKindIsNamedAsTheCatalogueNamesIt) {
  // Checked first because two empty strings would also pass the comparison below.
  EXPECT_FALSE(JggProductName().empty());
  EXPECT_EQ(CaptionRowOf(21, 2, 0).Product, JggProductName());
}

TEST_F(PatternInfoTest, ACaptionOfFormatSizeAndColours) {
  PatternModel p = Chart(family::kPCStitch, 4);
  BuildPatternInfo(p);
  EXPECT_EQ(MainState().FormatDisplayName, "PCStitch\u00AE pattern");
  EXPECT_EQ(MainState().PatternCaption, "PCStitch\u00AE pattern - 10 x 20 stitches - 2 colours");
  // The same model is built again with only the variant changed, so the name in MainState() must
  // be replaced and not kept from the first build.
  p.LoadedFormatVariant = 5;
  BuildPatternInfo(p);
  EXPECT_EQ(MainState().FormatDisplayName, "PCStitch\u00AE pattern viewer file");
}

TEST_F(PatternInfoTest, AnUnknownFamilyClearsTheVersion) {
  PatternModel p = Chart(0, 0);
  // All three forms of the version are filled beforehand, so that the zeros and the empty text
  // below can only come from BuildPatternInfo, which writes to the model it is given.
  p.FileVersionReal = 4.07f;
  p.FileVersionNumber = 1031;
  p.FileVersionText = "7";
  BuildPatternInfo(p);
  EXPECT_EQ(MainState().FormatDisplayName, GetText(tk::kCaptionUnknown));
  EXPECT_EQ(p.FileVersionReal, 0);
  EXPECT_EQ(p.FileVersionNumber, 0);
  EXPECT_EQ(p.FileVersionText, "");
  EXPECT_EQ(p.SourceFormatText, GetText(tk::kCaptionUnknown));
}

TEST_F(PatternInfoTest, AnEmbroiderySizeInMillimetres) {
  ModelBuilder b;
  b.Embroidery(1234, 567).Identity(family::kEmbroidery, 1, 0, 0, "");
  PatternModel p = b.Build();
  // With no colours the caption ends after the size. The size is held in tenths of a millimetre:
  // 1234 becomes 123.4.
  p.ColorCount = 0;
  BuildPatternInfo(p);
  EXPECT_EQ(MainState().PatternCaption, "DST design - 123.4x56.7 mm");
}

TEST_F(PatternInfoTest, ADrawingReadSmallerSaysAtWhatShare) {
  ModelBuilder b;
  // The size is 29540 x 245 tenths of a millimetre, shown as 2954x24.5 mm; the far stitch lies at
  // twice these numbers, 59080 and 490.
  b.Embroidery(29540, 245).AddColor(1, "", "", 0).Stitch(0, 0, 1).Stitch(59080, 490, 1);
  b.Identity(family::kEmbroidery, 18, 0, 0, "");
  PatternModel p = b.Build();
  p.FabricCountX = p.FabricCountY = 254;
  p.FileVersionReal = 12;
  // As a percentage this is 9.847, shown with one decimal as 9.8.
  p.ReadScale = 0.09847f;
  BuildPatternInfo(p);
  EXPECT_NE(MainState().PatternCaption.find("2954x24.5 mm - read at 9.8 % of its size - 1 colour"), std::string::npos)
      << MainState().PatternCaption;
  EXPECT_TRUE(HasLine(p.PatternInfoText,
                      "Read at\t9.8 % of its size: larger than 3.27 m, it was drawn smaller to fit"))
      << p.PatternInfoText;
  // A design read at its size says nothing of it.
  p.ReadScale = 1;
  // Building again must replace both texts. The search is case-sensitive: the caption writes "read
  // at", the information line "Read at".
  BuildPatternInfo(p);
  EXPECT_EQ(MainState().PatternCaption.find("read at"), std::string::npos);
  EXPECT_EQ(p.PatternInfoText.find("Read at"), std::string::npos);
}

// Zero and the empty string stand for a version form that is absent.
struct VersionCase {
  float real;
  int number;
  const char* text;
  const char* suffix;
};

class VersionSuffixes : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionSuffixes, AppendTheVersion) {
  PatternModel p;
  p.FileVersionReal = GetParam().real;
  p.FileVersionNumber = GetParam().number;
  p.FileVersionText = GetParam().text;
  EXPECT_EQ(VersionSuffix(p), GetParam().suffix);
}

// The number is shown in hexadecimal, 1031 being 0x407, and -1 appears as its unsigned 32-bit
// pattern. Real and number can stand together, but a version text replaces both: 4.07 and 1031
// vanish behind "8.02.06".
INSTANTIATE_TEST_SUITE_P(Forms, VersionSuffixes,
                         ::testing::Values(VersionCase{4.07f, 0, "", " v4.07"}, VersionCase{0, 1031, "", " (0x407)"},
                                           VersionCase{4.07f, 1031, "", " v4.07 (0x407)"},
                                           VersionCase{4.07f, 1031, "8.02.06", " v8.02.06"},
                                           VersionCase{0, -1, "", " (0xFFFFFFFF)"},
                                           VersionCase{0, 0, "", ""}));

// The display name keeps the short product name and no version; the source format takes the long
// name with the version after it.
TEST_F(PatternInfoTest, CrossStitchProIsSpelledOutInTheSourceFormat) {
  PatternModel p = Chart(family::kXSProXsp, 1);
  p.FileVersionText = "1.33.027";
  BuildPatternInfo(p);
  EXPECT_EQ(MainState().FormatDisplayName, "XS Pro\u00AE pattern");
  EXPECT_EQ(p.SourceFormatText, "Cross Stitch Pro\u00AE pattern v1.33.027");
}

TEST_F(PatternInfoTest, ArchiveMembersInTheCaption) {
  PatternModel p = Chart(family::kArchive, 1);
  // A width of 0 is enough to drop the size from the caption, though the height is still 20. The
  // member count comes from MainState(), not from the model.
  p.PatternWidth = 0;
  p.ColorCount = 0;
  MainState().ArchiveMemberCount = 3;
  BuildPatternInfo(p);
  EXPECT_EQ(MainState().PatternCaption, "Zip archive - 3 supported files");
}

TEST_F(PatternInfoTest, ThePrintTargetCaptionIsTheTitleOrTheFileName) {
  PatternModel p = Chart(family::kPCStitch, 4);
  MainState().CurrentPatternPath = "/patterns/rose.pat";
  // A marker value: with output target 1 the build must leave the display name alone and change
  // only the caption.
  MainState().FormatDisplayName = "kept";
  MainState().OutputTarget = 1;
  BuildPatternInfo(p);
  EXPECT_EQ(MainState().PatternCaption, "rose.pat");
  EXPECT_EQ(MainState().FormatDisplayName, "kept");
  p.PatternTitle = "Rose";
  BuildPatternInfo(p);
  EXPECT_EQ(MainState().PatternCaption, "Rose");
}

// Equal counts share one line, different ones get a line each. Per centimetre is the count divided
// by 2.54: 14 gives 5.5 and 18 gives 7.1.
TEST_F(PatternInfoTest, FabricCountLines) {
  PatternModel p = Chart(family::kPCStitch, 4);
  p.FabricCountX = p.FabricCountY = 14;
  std::string text = PatternInfoText(p);
  EXPECT_TRUE(HasLine(text, "Fabric count\t14 per inch (5.5 per cm)")) << text;
  EXPECT_FALSE(HasLine(text, "Fabric count down\t14 per inch (5.5 per cm)"));

  p.FabricCountY = 18;
  text = PatternInfoText(p);
  EXPECT_TRUE(HasLine(text, "Fabric count across\t14 per inch (5.5 per cm)")) << text;
  EXPECT_TRUE(HasLine(text, "Fabric count down\t18 per inch (7.1 per cm)")) << text;
}

// A knitting motif may carry a count of 0: no physical size, and no failure.
TEST_F(PatternInfoTest, ACountOfZeroOrLessGivesNoSize) {
  ModelBuilder design;
  design.Embroidery(254, 127).AddColor(1, "", "", 0).Stitch(0, 0, 1).Stitch(10, 10, 1);
  design.Identity(family::kEmbroidery, 1, 0, 0, "");
  // Runs over copies of a chart and of a design, as both must cope with a count that cannot be
  // divided by; one bad direction is enough to leave out the size.
  for (PatternModel p : {Chart(family::kPCStitch, 4), design.Build()}) {
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{14, 0}, std::pair{-3, 14}}) {
      p.FabricCountX = static_cast<std::int16_t>(x);
      p.FabricCountY = static_cast<std::int16_t>(y);
      ASSERT_NO_THROW(BuildPatternInfo(p)) << x << " x " << y;
      // The leading line feed ties the match to the start of a line.
      EXPECT_EQ(p.PatternInfoText.find("\nSize\t"), std::string::npos) << p.PatternInfoText;
      EXPECT_FALSE(MainState().PatternCaption.empty());
    }
  }
}

// The wider side decides the orientation, and turning 100 x 80 to 80 x 100 keeps the number of
// plates at 4. Other families get no such line.
TEST_F(PatternInfoTest, PixelHobbyBasePlates) {
  const struct {
    int width;
    int height;
    const char* line;
  } cases[] = {{100, 80, "Base plates\t4 - Landscape"},
               {80, 100, "Base plates\t4 - Portrait"},
               {60, 30, "Base plates\t1 - Landscape"}};
  for (const auto& c : cases) {
    PatternModel p = Chart(family::kPixelHobby, 1);
    p.PatternWidth = static_cast<std::int16_t>(c.width);
    p.PatternHeight = static_cast<std::int16_t>(c.height);
    EXPECT_TRUE(HasLine(PatternInfoText(p), c.line)) << c.width << " x " << c.height;
  }
  EXPECT_EQ(PatternInfoText(Chart(family::kPCStitch, 1)).find("Base plates"), std::string::npos);
}

TEST_F(PatternInfoTest, ATextPageHasTheFileLinesTheTextsAndTheNotesOnly) {
  TempFolder temp;
  const std::string path = temp.File("notes.txt");
  // The temporary stream closes at the end of this statement, so the file is on disk before its
  // date is asked for.
  std::ofstream(path) << "text";
  MainState().CurrentPatternPath = path;
  PatternModel p = Chart(family::kTextPage, 0);
  p.PictureViewMode = 3;
  // Differs on purpose from the 4 bytes written above: the size line must show this length, not
  // that of the file on disk.
  p.LibraryMemberLength = 1234;
  p.PatternTitle = "Notes";
  p.PatternAuthor = "Ann";
  p.PatternCopyright = "2005";
  p.PatternCompany = "Left out";
  // The breaks at both ends must be trimmed, or blank lines would raise the count of nine.
  p.PatternNotes = "\r\nFirst line\r\nSecond line\r\n";
  const std::vector<std::string> lines = Lines(PatternInfoText(p));
  // Stops the test here on a wrong count, since the checks below index up to lines[8].
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].rfind("File date\t", 0), 0u);
  EXPECT_GT(lines[0].size(), std::string("File date\t").size());
  EXPECT_EQ(lines[1], "File size\t1234 bytes");
  EXPECT_EQ(lines[2], InfoSeparatorLine());
  EXPECT_EQ(lines[3], "Title\tNotes");
  EXPECT_EQ(lines[4], "Author\tAnn");
  EXPECT_EQ(lines[5], "Copyright\t2005");
  EXPECT_EQ(lines[6], InfoSeparatorLine());
  EXPECT_EQ(lines[7], "First line");
  EXPECT_EQ(lines[8], "Second line");
}

TEST_F(PatternInfoTest, DesignsCountStitchesAndJumps) {
  ModelBuilder b;
  b.Embroidery(254, 127).AddColor(1, "", "", 0).Stitch(0, 0, 1).Stitch(10, 10, 1).Stitch(20, 0, 1, 1);
  b.Identity(family::kEmbroidery, 1, 0, 0, "");
  PatternModel p = b.Build();
  // At 254 per inch one unit is 0.1 mm, so 254 x 127 comes out as 1 x 0.5 inches.
  p.FabricCountX = p.FabricCountY = 254;
  p.EmbroideryJumpCount = 1;
  const std::string text = PatternInfoText(p);
  EXPECT_TRUE(HasLine(text, "Size\t1 x 0.5 inches (25.4 x 12.7 mm)")) << text;
  EXPECT_TRUE(HasLine(text, "Stitches\t3")) << text;
  EXPECT_TRUE(HasLine(text, "Jumps\t1")) << text;
}

TEST_F(PatternInfoTest, TheNameTallyUnderItsHeading) {
  PatternModel p = Chart(family::kPCStitch, 1);
  // Entry 0 is no name: its text is looked up as a text key and printed as the heading "Stitches".
  // The counted names follow from entry 1.
  p.NameTally[0] = NameTallyEntry{0, "3013"};  // the heading's key
  p.NameTally.Add(NameTallyEntry{2, "Arial"});
  // The trailing character 1 marks a name. It must not reach the output, where the name stands
  // bare and an extra line explains the mark.
  p.NameTally.Add(NameTallyEntry{1, std::string("Script") + '\x01'});
  const std::string text = PatternInfoText(p);
  EXPECT_TRUE(HasLine(text, "Stitches")) << text;
  EXPECT_TRUE(HasLine(text, "2\u00D7\tArial")) << text;
  EXPECT_TRUE(HasLine(text, "1\u00D7\tScript")) << text;
  EXPECT_TRUE(HasLine(text, "\t(marked in the pattern)")) << text;
}

}  // namespace
