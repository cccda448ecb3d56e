// The PDF export on Qt pictures and page images: its work files, the
// document's pages and images, the settings it forces and puts back after
// success and after a failure at each step, refusals and the run's pages.
#include <gtest/gtest.h>

#include <QImage>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "../page_routine_support.h"
#include "commands/export_writers.h"
#include "drawing/picture_surface_port.h"
#include "model/display_colors.h"
#include "model/print_state.h"
#include "pdf_export_support.h"
#include "printing/pdf/pdf_export.h"
#include "printing/print_target.h"
#include "services/message_catalog.h"
#include "base/text_fields.h"
#include "kit/test_files.h"
#include "model/message_inputs.h"
#include "services/language_texts.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

namespace {

namespace fs = std::filesystem;

// Refuses each picture, as a drawing port does when memory runs short.
class NoPictures : public PictureSurfacePort {
 public:
  std::unique_ptr<DrawingSurface> CreatePicture(int, int, Color) override { return nullptr; }
};

// The six numbers of the matrix that draws the image, in the page where it
// is drawn; empty when no page draws it.
std::vector<double> ImageMatrix(const std::string& file, const std::string& name) {
  // Takes the first place where the page content reads q, six numbers, cm and then the image by
  // name; the pattern expects a carriage return at these line ends. The space before Do keeps Img1
  // from matching Img10.
  const std::regex pattern("q\\r(-?[0-9.]+) +(-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) cm\\r/" +
                           name + " Do");
  std::smatch m;
  if (!std::regex_search(file, m, pattern)) return {};
  std::vector<double> numbers;
  // m[0] is the whole match, so the groups start at 1. In the result, 0 and 3 are the width and
  // height in points, 4 and 5 the corner; a negative height hangs the image down from that corner.
  for (int i = 1; i <= 6; ++i) numbers.push_back(std::stod(m[i]));
  return numbers;
}

// The search goes on one character past each hit. A piece needs its own end where a longer word
// could match: the carriage return in "/Type /Page\r" leaves /Type /Pages out.
int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The display colours the drawing reads (the blend slot of an entry
// without a blend is never derived, so it keeps whatever came before).
std::vector<Color> DisplayColors(const PatternModel& pattern) {
  // Three entries of five slots make 15 colours; entries 1 and 2 are the two that LoadChart adds.
  std::vector<Color> colors;
  for (int i = 0; i <= 2; ++i)
    for (const int slot : {kFillSlot, kSymbolSlot, kSymbolEdgeSlot, kLightEdgeSlot, kDarkEdgeSlot})
      colors.push_back(DisplayColor(pattern.Palette[static_cast<std::size_t>(i)], slot));
  return colors;
}

// Red or blue standing out in a pixel of a QImage (relief tints the cells).
bool Reddish(QRgb p) { return qRed(p) > 200 && qGreen(p) < 100 && qBlue(p) < 100; }
bool Bluish(QRgb p) { return qBlue(p) > 200 && qGreen(p) < 100 && qRed(p) < 100; }

class PdfExport : public PdfExportTest {};

TEST_F(PdfExport, ChartOnA4WithPalettePages) {
  LoadChart(100, 150);
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA4));
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);

  // The work bitmaps at the chart image's size in screen pixels.
  const QImage colour(QString::fromStdString(WorkPath(2)));
  const QImage gridded(QString::fromStdString(WorkPath(3)));
  // The 100 x 150 chart measures 10570.3 x 15703.9 twips; at 15 a pixel that is 704.7 and 1046.9,
  // rounded to the nearest.
  EXPECT_EQ(colour.width(), 705);
  EXPECT_EQ(colour.height(), 1047);
  EXPECT_EQ(gridded.size(), colour.size());
  // Image 1 in colour on the fabric, image 2 white cells with grid lines.
  EXPECT_TRUE(Reddish(colour.pixel(9 + 5, 9 + 5)));
  // Column 690 of 705 lies near the right end of the cells, well inside the blue half.
  EXPECT_TRUE(Bluish(colour.pixel(690, 9 + 5)));
  // Pixel (2, 2) is in the border outside the cells. kFabricColor 0xD0E0F0 has blue in its high
  // byte, so it reads 0xF0E0D0 here; the mask drops the alpha byte.
  EXPECT_EQ(colour.pixel(2, 2) & 0xFFFFFF, 0xF0E0D0u);
  EXPECT_EQ(gridded.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);

  const std::string file = FileBytes(OutputPath());
  EXPECT_EQ(Count(file, "/Type /Page\r"), 4) << "two charts and two palette pages";
  for (const char* name : {"Img1", "Img2", "Img3", "Img4"}) EXPECT_FALSE(ImageMatrix(file, name).empty()) << name;
  // The chart image centred at its own size: 18.645 x 27.7 cm, top-left
  // corner at (1.178, 28.7) cm, in points.
  const std::vector<double> m = ImageMatrix(file, "Img1");
  // An image that is not drawn gives an empty vector, and the indexing below would run past its
  // end, so the test has to stop here.
  ASSERT_EQ(m.size(), 6u);
  EXPECT_NEAR(m[0], 18.645 * 72 / 2.54, 0.02);
  EXPECT_NEAR(m[3], -27.7 * 72 / 2.54, 0.02);
  EXPECT_NEAR(m[4], 1.178 * 72 / 2.54, 0.02);
  EXPECT_NEAR(m[5], 28.7 * 72 / 2.54, 0.02);
  // A palette page image fills its page.
  const std::vector<double> p = ImageMatrix(file, "Img3");
  ASSERT_EQ(p.size(), 6u);
  EXPECT_NEAR(p[0], 595.276, 0.01);
  EXPECT_NEAR(p[3], -841.89, 0.01);
  EXPECT_NEAR(p[4], 0, 0.01);
  EXPECT_NEAR(p[5], 841.89, 0.01);
  // Every page carries the title and its label.
  EXPECT_EQ(Count(file, "(Sampler) Tj"), 4);
  // The labels count through from the charts to the palette pages, each number once.
  for (int page = 1; page <= 4; ++page) EXPECT_EQ(Count(file, "(Page " + std::to_string(page) + ") Tj"), 1);
  // What the palette run leaves, as it stands.
  EXPECT_EQ(PrintPage().PageCounter, 2);
  EXPECT_TRUE(PrintPage().PrintToPageImages);
  // The palette pages draw on an installed print target; none may be left once the export is done.
  EXPECT_EQ(PrintTarget(), nullptr);
}

TEST_F(PdfExport, SettingsForcedWhileDrawingAndBackAfterSuccess) {
  LoadChart(20, 30);
  SetUserChoices();
  // Derives the colours again under the user's choices, so that the copies taken next are the
  // state the export must return to.
  UpdateDisplayColors(Pattern(), -1, 0);
  const PdfExportSavedSettings before = CurrentExportSettings();
  const std::vector<Color> colours = DisplayColors(Pattern());
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA4));
  // The palette pages drew with the second chart's render values and no
  // decorations.
  EXPECT_EQ(FakePalette::Calls, 1);
  const PdfExportSavedSettings forced{2, 1, 1, -1, -1, 2, 0, 0x100};
  // Seen was copied inside the palette routine, so it shows the values in force during the drawing
  // and not those after it.
  EXPECT_EQ(FakePalette::Seen, forced);
  EXPECT_EQ(CurrentExportSettings(), before);
  EXPECT_EQ(DisplayColors(Pattern()), colours);
  EXPECT_FALSE(PrintPage().SuppressDrawProgress);
  EXPECT_FALSE(PrintPage().DrawingOutputPage);
  // How often the cursor is switched is left open; what counts is that it was on at least once and
  // ends off.
  EXPECT_GE(busy_.On, 1);
  EXPECT_FALSE(busy_.Showing);
}

struct Failure {
  const char* what;
  std::int16_t stage;
};

class PdfExportFailure : public PdfExportTest, public ::testing::WithParamInterface<int> {};

TEST_P(PdfExportFailure, LeavesSettingsOldFileAndNoDocument) {
  const Failure failures[] = {
      {"no picture from the port", kStageSavingPicture},
      {"an unwritable Prv3.bmp", kStageSavingPicture},
      {"a failing palette run, which told the user itself", kStageReported},
      {"an unreadable page image", kStageWriting},
      {"an unwritable output folder", kStageOpening},
  };
  // The parameter picks both the expected stage here and the fault in the switch below, so the two
  // lists must keep the same order.
  const Failure& f = failures[GetParam()];
  SCOPED_TRACE(f.what);
  LoadChart(20, 30);
  SetUserChoices();
  UpdateDisplayColors(Pattern(), -1, 0);
  // The older file shows whether a failed export touches what is already at the output path.
  std::ofstream(OutputPath(), std::ios::binary) << "an older document";
  NoPictures no_pictures;
  switch (GetParam()) {
    case 0: SetPictureSurfacePort(&no_pictures); break;
    case 1: MainState().PreviewLayerPaths[2] = folder_.File("gone/Prv3.bmp"); break;
    case 2: FakePalette::Fail = true; break;
    // This case fails last among those that write to the usual path, at kStageWriting, so it tests
    // that a half-made document does not replace the older one.
    case 3: FakePalette::SpoilFirstImage = true; break;
    case 4: ExportRun().ExportOutputPath = folder_.File("gone/chart.pdf"); break;
  }
  const PdfExportSavedSettings before = CurrentExportSettings();
  const std::vector<Color> colours = DisplayColors(Pattern());

  EXPECT_FALSE(ExportChartToPDF(Pattern(), kPdfExportA4));
  // no_pictures is local, so the port must not go on pointing at it; the fixture's own port goes
  // back before the checks.
  SetPictureSurfacePort(&pictures_);
  EXPECT_EQ(ExportRun().ExportStage, f.stage);
  EXPECT_EQ(CurrentExportSettings(), before);
  EXPECT_EQ(DisplayColors(Pattern()), colours);
  EXPECT_FALSE(PrintPage().SuppressDrawProgress);
  EXPECT_EQ(PrintTarget(), nullptr);
  EXPECT_FALSE(busy_.Showing);
  EXPECT_EQ(FileBytes(OutputPath()), "an older document");
  EXPECT_FALSE(fs::exists(folder_.File("gone/chart.pdf")));
  // The two sides must agree: chart.pdf may exist, while another .pdf left in the folder fails the
  // test.
  for (const auto& entry : fs::directory_iterator(folder_.Path()))
    EXPECT_EQ(entry.path().extension() == ".pdf", entry.path().filename() == "chart.pdf") << entry.path();
}

// Range leaves out its end, so the parameter runs from 0 to 4; a new failure needs a larger end as
// well as its own case in the switch.
INSTANTIATE_TEST_SUITE_P(EachStep, PdfExportFailure, ::testing::Range(0, 5));

// A chart picture the work folder could not take (a file size limit, a
// folder gone) is not told as memory that ran short: the message names the
// output, the work folder and the system's reason. No picture from the
// drawing port is memory, and keeps its own text.
TEST_F(PdfExport, PicturesTheWorkFolderCouldNotHoldAreToldWithTheirReason) {
  const std::string work = fs::path(WorkPath(2)).parent_path().string();
  const std::string gone = folder_.File("gone");
  const struct {
    const char* what;
    // 0 stands for no system error: the picture never came from the port, so there is no folder or
    // reason to name.
    int error;
    std::string folder;
  } cases[] = {{"a file size limit", EFBIG, work}, {"a work folder gone", ENOENT, gone}, {"no picture", 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadChart(20, 30);
    ExportRun().ExportOutputPath = OutputPath();
    NoPictures no_pictures;
    bool exported = true;
    if (c.error == EFBIG) {
      // The chart picture is 705 x 1047 pixels, which take well over 4096 bytes even at one bit
      // each, so the limit is met while saving it. The export's own result comes out through the
      // captured variable; the ASSERT covers only the runner.
      ASSERT_TRUE(RunWithFileSizeLimit(4096, [&] { exported = ExportChartToPDF(Pattern(), kPdfExportA4); }));
    } else {
      const std::string kept = WorkPath(2);
      if (c.error == ENOENT) MainState().PreviewLayerPaths[2] = gone + "/Prv3.bmp";
      else SetPictureSurfacePort(&no_pictures);
      exported = ExportChartToPDF(Pattern(), kPdfExportA4);
      SetPictureSurfacePort(&pictures_);
      // The path and the port go back before the next case. The checks below are not affected, as
      // they read the folder from ExportWorkFolder, where the export left it.
      MainState().PreviewLayerPaths[2] = kept;
    }
    EXPECT_FALSE(exported);
    EXPECT_EQ(ExportRun().ExportStage, kStageSavingPicture);
    EXPECT_EQ(ExportRun().ExportWorkFolder, c.folder);
    const std::string expected =
        c.error == 0 ? GetText(text_key::kPictureNotSaved)
                     : GetText(text_key::kPicturesNotHeld, QuoteText(OutputPath(), true), QuoteText(c.folder, true),
                               SystemErrorReason(c.error));
    EXPECT_EQ(ComposeMessage(message_code::kExportFailed, GatherMessageInputs(message_code::kExportFailed, false)).Text,
              expected);
    EXPECT_FALSE(fs::exists(OutputPath()));
  }
}

TEST_F(PdfExport, RefusedSizesAndKindsChangeNothing) {
  struct Refused {
    const char* what;
    int width;
    int height;
    std::int16_t kind;
  };
  const Refused cases[] = {
      {"no width", 0, 30, 1}, {"no height", 20, 0, 2}, {"kind 3", 20, 30, 3}, {"kind -1", 20, 30, -1},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    LoadChart(20, 30);
    // The chart is built at a valid size and only then given the row's own, so colours, stitches
    // and paths are in place and the size or the kind is the one reason to refuse.
    Pattern().PatternWidth = static_cast<std::int16_t>(c.width);
    Pattern().PatternHeight = static_cast<std::int16_t>(c.height);
    SetUserChoices();
    // 7 is a count that no run here produces, so a refusal that came after a reset or a palette
    // run would show.
    PrintPage().PageCounter = 7;
    const PdfExportSavedSettings before = CurrentExportSettings();
    const int busy_before = busy_.On;
    EXPECT_FALSE(ExportChartToPDF(Pattern(), c.kind));
    EXPECT_NE(ExportRun().ExportStage, kStageIdle);
    EXPECT_EQ(CurrentExportSettings(), before);
    EXPECT_EQ(PrintPage().PageCounter, 7);
    EXPECT_EQ(busy_.On, busy_before);
    EXPECT_EQ(FakePalette::Calls, 0);
    EXPECT_FALSE(fs::exists(OutputPath()));
    // No work picture on disk means that the refusal came before the charts were saved.
    EXPECT_FALSE(fs::exists(WorkPath(2)));
  }
}

TEST_F(PdfExport, EmptyOutputPathIsRefused) {
  LoadChart(20, 30);
  ExportRun().ExportOutputPath = "";
  EXPECT_FALSE(ExportChartToPDF(Pattern(), kPdfExportA4));
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);
  // The output path is checked before the charts are saved, so a missing path costs no drawing and
  // leaves no work picture.
  EXPECT_FALSE(fs::exists(WorkPath(2)));
}

TEST_F(PdfExport, DesignHasOneChartOnItsTexture) {
  for (const bool textured : {true, false}) {
    SCOPED_TRACE(textured ? "with texture" : "without texture");
    // Clears what an earlier pass could have left, so the check after the export speaks for this
    // pass alone.
    fs::remove(WorkPath(3));
    LoadDesign(textured);
    ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA4));
    EXPECT_FALSE(fs::exists(WorkPath(3)));
    const QImage colour(QString::fromStdString(WorkPath(2)));
    // The texture is one solid colour, so a single pixel clear of the stitches tells the two
    // passes apart; without a texture the fabric colour shows.
    EXPECT_EQ(colour.pixel(2, 2) & 0xFFFFFF, textured ? 0x30C0C0u : 0xF0E0D0u);
    const std::string file = FileBytes(OutputPath());
    // One chart and two palette pages, where a chart pattern has two and two.
    EXPECT_EQ(Count(file, "/Type /Page\r"), 3);
    // The palette images start at Img2.
    EXPECT_FALSE(ImageMatrix(file, "Img2").empty());
    EXPECT_FALSE(ImageMatrix(file, "Img3").empty());
    EXPECT_TRUE(ImageMatrix(file, "Img4").empty());
    EXPECT_EQ(Count(file, "(Page 3) Tj"), 1);
  }
}

TEST_F(PdfExport, NoKeyGivesChartPagesOnly) {
  LoadChart(20, 30, false);
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA3));
  EXPECT_EQ(FakePalette::Calls, 0);
  // With no colours in the key the palette step is left out and there are no page images to add,
  // which leaves the two chart pages.
  EXPECT_EQ(PrintPage().PageCounter, 0);
  const std::string file = FileBytes(OutputPath());
  EXPECT_EQ(Count(file, "/Type /Page\r"), 2);
  EXPECT_TRUE(ImageMatrix(file, "Img3").empty());
}

TEST_F(PdfExport, EmptyTitleTakesTheFileName) {
  LoadChart(20, 30);
  Pattern().PatternTitle = "";
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA4));
  const std::string file = FileBytes(OutputPath());
  EXPECT_EQ(Count(file, "(sampler.uxs) Tj"), 4);
  // Once in the document's information, besides the four pages.
  EXPECT_EQ(Count(file, "/Title (sampler.uxs)"), 1);
}

TEST_F(PdfExport, PagesOfALandscapeRun) {
  WritePageImages(5, 16838, 11906);
  PrintPage().PageWidthTwips = 16838;
  PrintPage().PageHeightTwips = 11906;
  PrintPage().PageCounter = 5;
  SetUserChoices();
  const PdfExportSavedSettings before = CurrentExportSettings();
  // A copy and not a reference, since PrintPage() gives access to the live state that the export
  // could change.
  const PrintPageState page = PrintPage();
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportPages));
  const std::string file = FileBytes(OutputPath());
  EXPECT_EQ(Count(file, "/Type /Page\r"), 5);
  // BT opens a text object in PDF page content.
  EXPECT_EQ(Count(file, "BT"), 0) << "no text on a run's pages";
  for (int i = 1; i <= 5; ++i) {
    const std::vector<double> m = ImageMatrix(file, "Img" + std::to_string(i));
    ASSERT_EQ(m.size(), 6u);
    // A twip is a twentieth of a point, so the page is 841.9 x 595.3 points and the image hangs
    // from its top-left corner at (0, 595.3).
    EXPECT_NEAR(m[0], 16838 / 20.0, 0.01);
    EXPECT_NEAR(m[3], -11906 / 20.0, 0.01);
    EXPECT_NEAR(m[4], 0, 0.001);
    EXPECT_NEAR(m[5], 11906 / 20.0, 0.01);
  }
  EXPECT_EQ(CurrentExportSettings(), before);
  EXPECT_EQ(PrintPage().PageCounter, page.PageCounter);
  EXPECT_FALSE(fs::exists(WorkPath(2)));
  EXPECT_FALSE(busy_.Showing);
}

TEST_F(PdfExport, RunPagesFailCleanly) {
  WritePageImages(3, 11906, 16838);
  PrintPage().PageWidthTwips = 11906;
  PrintPage().PageHeightTwips = 16838;
  PrintPage().PageCounter = 4;  // the fourth is missing
  // The stage is kStageWriting, so the export is already at the document when the fourth image
  // fails; nothing of it may stay at the output path.
  EXPECT_FALSE(ExportChartToPDF(Pattern(), kPdfExportPages));
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_FALSE(fs::exists(OutputPath()));
  PrintPage().PageCounter = 3;
  // Two bytes of BMP signature and no picture: the file exists but cannot be read as an image.
  std::ofstream(PageImagePath(2), std::ios::binary | std::ios::trunc) << "BM";
  EXPECT_FALSE(ExportChartToPDF(Pattern(), kPdfExportPages));
  EXPECT_FALSE(fs::exists(OutputPath()));
  // Image 2 is still spoiled, yet the stage must be kStageOpening and not kStageWriting: the page
  // size is refused before the images are read.
  PrintPage().PageWidthTwips = 0;
  EXPECT_FALSE(ExportChartToPDF(Pattern(), kPdfExportPages));
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);
}

TEST_F(PdfExport, ProgramsOwnPalettePages) {
  LoadThirtyColours();
  SetUserChoices();
  const PdfExportSavedSettings before = CurrentExportSettings();
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA4));
  // 28 entries fit an A4 page with 0.39-inch margins: 30 take two pages.
  EXPECT_EQ(PrintPage().PageCounter, 2);
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
  const QImage palette(QString::fromStdString(PageImagePath(1)));
  EXPECT_EQ(palette.size(), QSize(794, 1123));
  const std::string file = FileBytes(OutputPath());
  EXPECT_EQ(Count(file, "/Type /Page\r"), 4);
  EXPECT_EQ(Count(file, "(Thirty) Tj"), 4);
  EXPECT_EQ(Count(file, "(Page 4) Tj"), 1);
  EXPECT_FALSE(ImageMatrix(file, "Img4").empty());
  EXPECT_EQ(CurrentExportSettings(), before);
  EXPECT_FALSE(PrintPage().DrawingOutputPage);
}

TEST_F(PdfExport, FailureOfTheProgramsPalettePages) {
  LoadThirtyColours();
  SetUserChoices();
  // Catches the message that the palette run shows by itself, so the test can tell that the user
  // hears of the failure exactly once.
  RecordingMessages messages;
  SetMessagePort(&messages);
  // The two chart images get their pictures, the palette page none.
  FailingPictures failing(pictures_, 3);
  SetPictureSurfacePort(&failing);
  std::ofstream(OutputPath(), std::ios::binary) << "an older document";
  const PdfExportSavedSettings before = CurrentExportSettings();
  EXPECT_FALSE(ExportChartToPDF(Pattern(), kPdfExportA4));
  // failing and messages are locals, so both ports let go of them before the test ends.
  SetPictureSurfacePort(&pictures_);
  SetMessagePort(nullptr);
  EXPECT_EQ(ExportRun().ExportStage, kStageReported);
  EXPECT_EQ(PrintPage().PrintErrorState, 3);
  EXPECT_EQ(messages.Shown, std::vector<int>{message_code::kPrintFailed});
  EXPECT_EQ(CurrentExportSettings(), before);
  EXPECT_EQ(PrintTarget(), nullptr);
  EXPECT_EQ(FileBytes(OutputPath()), "an older document");
}

TEST_F(PdfExport, TheExportCommandsCodesCallIt) {
  LoadChart(30, 20);
  const std::string a3 = folder_.File("sampler-A3.pdf");
  // Code 2562 must lead to the A3 page. The 30 x 20 chart is wider than high, so the page is
  // written turned, 1190.551 points wide.
  const ExportWriterRow* row = FindExportWriter(2562);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(CallExportWriter(*row, Pattern(), MakeExportRequest(2562, a3, {})), kStageIdle);
  const std::string file = FileBytes(a3);
  EXPECT_NE(file.find("/MediaBox [0 0 1190.551 841.89]"), std::string::npos) << "A3 landscape";
  EXPECT_EQ(ExportRun().ExportOutputPath, OutputPath());  // the caller's path back
  // A width of 0 is refused by the geometry. The call hands back the stage the export stopped at,
  // where success gives kStageIdle.
  Pattern().PatternWidth = 0;
  EXPECT_EQ(CallExportWriter(*row, Pattern(), MakeExportRequest(2561, folder_.File("x.pdf"), {})),
            kStageSavingPicture);
}

TEST_F(PdfExport, RunWithoutPagesGivesAnEmptyDocument) {
  PrintPage().PageCounter = 0;
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportPages));
  const std::string file = FileBytes(OutputPath());
  // The page tree is still written, with a count of 0, so a run without pages succeeds and does
  // not count as a failure.
  EXPECT_EQ(Count(file, "/Type /Page\r"), 0);
  EXPECT_NE(file.find("/Count 0"), std::string::npos);
}

}  // namespace
