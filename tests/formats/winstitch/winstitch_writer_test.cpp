/*
 * Checks the WinStitch chart and motif writers by encoding small patterns, then reading fields
 * back at fixed byte offsets or passing the whole file through the readers. The fixture installs a
 * recording picture port in place of real drawing, so a preview's size, back colour and drawing
 * operations can be inspected once the writer has dropped the picture. Other tests run the
 * file-writing entry points in a temporary folder and judge them by the export stage, the old
 * file's contents and the folder listing. The round trips build by hand the pattern a reader
 * should return, with each format's losses applied, and compare text dumps. Export stage,
 * settings, print state and the picture port are program-wide, so the fixture's set-up and
 * tear-down must bracket each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "drawing/picture_surface_port.h"
#include "drawing/recording_surface.h"
#include "formats/notes_preamble.h"
#include "formats/winstitch/winstitch_chart_writer.h"
#include "formats/winstitch/winstitch_export.h"
#include "formats/winstitch/winstitch_floss.h"
#include "formats/winstitch/winstitch_format.h"
#include "formats/winstitch/winstitch_motif_writer.h"
#include "formats/winstitch/winstitch_output.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "model/export_state.h"
#include "model/floss_completion.h"
#include "model/print_state.h"
#include "services/settings.h"
#include "winstitch_test_files.h"

namespace {

using namespace winstitch;
namespace fs = std::filesystem;

// Pictures that keep what is drawn on them as a list and read as their
// back colour; the last one's record outlives it (the writer drops each
// picture once it is encoded).
class RecordingPictures : public PictureSurfacePort {
 public:
  // Hands the writer a surface it owns while the test keeps a separate record of the same size.
  // The back colour is set on the surface alone and reaches the record only when the surface is
  // destroyed, so last says nothing useful while a picture is still in use.
  std::unique_ptr<DrawingSurface> CreatePicture(int width, int height, Color back) override {
    last = std::make_shared<RecordingSurface>(width * 15.0f, height * 15.0f, 15.0f);
    auto surface = std::make_unique<KeptSurface>(last);
    surface->State().BackColor = back;
    sizes.emplace_back(width, height);
    return surface;
  }
  // Sizes as the writer asked for them, before the scaling by 15, in order of creation. Its length
  // also tells how many pictures were requested, which the refusal test relies on.
  std::vector<std::pair<int, int>> sizes;
  std::shared_ptr<RecordingSurface> last;

 private:
  // Leaves what was drawn on it, and its state, in the record when dropped.
  class KeptSurface : public RecordingSurface {
   public:
    // The base class is initialised before record_, so Width() and Height() are read before the
    // pointer is moved from. The record is shared because it must survive both this surface and,
    // if a test keeps a copy, the next CreatePicture call.
    explicit KeptSurface(std::shared_ptr<RecordingSurface> record)
        : RecordingSurface(record->Width(), record->Height(), 15.0f), record_(std::move(record)) {}
    // Copies in the destructor body, where this surface's own operations and state are still
    // alive; the base part that holds them is destroyed afterwards.
    ~KeptSurface() override {
      record_->Ops() = Ops();
      record_->State() = State();
    }

   private:
    std::shared_ptr<RecordingSurface> record_;
  };
};

// Reads four bytes, lowest first, by starting at the highest and shifting: 31 02 00 00 in hex
// gives 0x231, which is 561. Unsigned arithmetic keeps a set top bit from upsetting the shifts,
// and at() throws on a file that is too short instead of reading past its end.
std::int32_t WrittenLong(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + std::size_t(i)));
  return static_cast<std::int32_t>(v);
}
// Each byte goes through uint8_t first, since a plain char above 0x7F may be negative and would
// fill the upper bits with ones when widened.
std::int16_t WrittenShort(const std::string& bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes.at(at)) |
                                   (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8));
}
// Copies the bit pattern rather than converting the number; a cast would turn the stored bits into
// an unrelated value.
float Single(const std::string& bytes, std::size_t at) {
  const std::int32_t v = WrittenLong(bytes, at);
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

// Adds the recording picture port to the clean WinStitch state. The port is a program-wide pointer
// to a member of this fixture, so it is set after the base set-up and cleared in tear-down, before
// the fixture and its pictures_ are destroyed. Print state is reset as well, so a test that fails
// midway cannot pass its flags on to the next.
class ChartWriter : public WinStitchTest {
 protected:
  void SetUp() override {
    WinStitchTest::SetUp();
    SetPictureSurfacePort(&pictures_);
  }
  void TearDown() override {
    SetPictureSurfacePort(nullptr);
    PrintPage() = PrintPageState{};
    WinStitchTest::TearDown();
  }
  // Sorted because directory iteration has no promised order. The Floss folder made by the base
  // fixture lies in the same place, so even a folder without exports lists that one name.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  RecordingPictures pictures_;
};

// A 2 by 2 chart with three colours and not a single stitch. The offsets in the tests that use it
// count on this: both record counts are zero, so the palette block starts as early as it can, and
// a 3.00 grid takes no bytes.
PatternModel ThreeColours() {
  ModelBuilder b;
  b.Chart(2, 2).AddColor(1, "DMC", "310", 0x000000, "Black").AddColor(2, "DMC", "321", 0x0000FF);
  b.AddColor(3, "ANC", "403", 0x00FF00);
  return b.Build();
}

TEST_F(ChartWriter, TheOffsetOfThePaletteBlock) {
  const PatternModel m = ThreeColours();
  const std::string v1 = EncodeWinStitchChart(m, kChartVersion100);
  const std::string v3 = EncodeWinStitchChart(m, kChartVersion300);
  EXPECT_EQ(WrittenLong(v1, 0), 561);
  EXPECT_EQ(WrittenLong(v3, 0), 711);
  EXPECT_EQ(v1.substr(4, 25), std::string("X-Stitch Studio Chart") + '\x64' + std::string(3, '\0'));
  EXPECT_EQ(v3.substr(4, 21), "An Ursa Software File");
  EXPECT_EQ(WrittenLong(v3, 25), 300);
  EXPECT_EQ(WrittenLong(v1, 561), 34102);
  EXPECT_EQ(WrittenShort(v1, 565), 3);
  // 100 palette records in 1.00, the ones past the count all zero; four
  // in 3.00.
  EXPECT_EQ(v1.size(), 567u + 100 * 341 + 4 + 2 * 3000);
  // Record 0 is the fabric and 1 to 3 are the colours, so the unused ones run from 4 to 99, which
  // makes 96.
  EXPECT_EQ(v1.substr(567 + 4 * 341, 96 * 341), std::string(96 * 341, '\0'));
  EXPECT_EQ(v3.size(), 717u + 4 * 341);  // an empty grid has no row records
}

// Walks the 341-byte record: colour at 0, symbol at 4, the colour again at 6, strands at 10, brand
// and number at 14, name at 34, and zeros from 84 to the end. The fabric record fills in just the
// two colours and leaves the rest zero.
TEST_F(ChartWriter, ThePaletteRecords) {
  PatternModel m = ThreeColours();
  m.Palette[0].Rgb[0] = 0x123456;
  m.Palette[1].StrandsByKind[kStrandsFull] = 0;
  m.Palette[2].StrandsByKind[kStrandsFull] = 8;
  m.Palette[3].BrandCode[0] = "ANCHORS";
  m.Palette[1].SymbolCode = 70;
  for (int version : {kChartVersion100, kChartVersion300}) {
    const std::string bytes = EncodeWinStitchChart(m, version);
    // Skips the block's length and colour count to reach record 0, which lets one set of checks
    // serve both versions in spite of their different headers.
    const std::size_t palette = static_cast<std::size_t>(WrittenLong(bytes, 0)) + 6;
    EXPECT_EQ(WrittenLong(bytes, palette), 0x123456);
    EXPECT_EQ(WrittenShort(bytes, palette + 4), 0);
    EXPECT_EQ(WrittenLong(bytes, palette + 6), 0x123456);
    EXPECT_EQ(bytes.substr(palette + 10, 331), std::string(331, '\0'));
    auto record = [&](int i) { return palette + 341 * static_cast<std::size_t>(i); };
    EXPECT_EQ(WrittenLong(bytes, record(2)), 0x0000FF);
    EXPECT_EQ(WrittenLong(bytes, record(2) + 6), 0x0000FF);
    EXPECT_EQ(WrittenLong(bytes, record(1) + 10), 1);  // strands 0 written as 1
    // Eight strands are more than either version takes, so the value is cut to that version's
    // limit, 3 or 6, and the write goes on.
    EXPECT_EQ(WrittenLong(bytes, record(2) + 10), version == kChartVersion100 ? 3 : 6);
    // The brand is padded with blanks to six bytes and the number follows at once, padded with
    // NULs: nine characters and eleven NULs make the twenty bytes.
    EXPECT_EQ(bytes.substr(record(1) + 14, 20), std::string("DMC   310") + std::string(11, '\0'));
    EXPECT_EQ(bytes.substr(record(3) + 14, 6), "ANCHOR");
    EXPECT_EQ(bytes.substr(record(1) + 34, 50), "Black" + std::string(45, '\0'));
    EXPECT_EQ(bytes.substr(record(1) + 84, 257), std::string(257, '\0'));
    // Version 1.00 stores the program's symbol code itself, while 3.00 stores a file number looked
    // up in the symbol map. This test writes no map, so code 70 has no number and becomes 0.
    EXPECT_EQ(WrittenShort(bytes, record(1) + 4), version == kChartVersion100 ? 70 : 0);
  }
}

// The model counts these positions in half cells and the file in cells, so the knot at 7, 4 is
// written as 3.5, 2.0. A back stitch takes 18 bytes (four floats and a short) and a point takes
// 12, so one stitch and two points move the palette offset from 561 to 561 + 18 + 24 = 603. The
// back stitch puts both X values before both Y values, unlike the order of the builder's
// arguments.
TEST_F(ChartWriter, PointsAndBackStitchesInCells) {
  ModelBuilder b;
  b.Chart(5, 5).AddColor(1, "DMC", "310", 0).Knot(7, 4, 1).Bead(1, 3, 1).Back(1, 2, 3, 4, 1);
  const std::string bytes = EncodeWinStitchChart(b.Model(), kChartVersion100);
  EXPECT_EQ(WrittenLong(bytes, 553), 1);
  EXPECT_FLOAT_EQ(Single(bytes, 557), 0.5f);  // X1, X2, Y1, Y2
  EXPECT_FLOAT_EQ(Single(bytes, 561), 1.5f);
  EXPECT_FLOAT_EQ(Single(bytes, 565), 1.0f);
  EXPECT_FLOAT_EQ(Single(bytes, 569), 2.0f);
  EXPECT_EQ(WrittenShort(bytes, 573), 1);
  EXPECT_EQ(WrittenLong(bytes, 575), 2);
  EXPECT_FLOAT_EQ(Single(bytes, 579), 3.5f);  // the knot first
  EXPECT_FLOAT_EQ(Single(bytes, 583), 2.0f);
  EXPECT_EQ(WrittenShort(bytes, 587), 1);
  EXPECT_EQ(WrittenShort(bytes, 589), kKindFrenchKnot);
  EXPECT_FLOAT_EQ(Single(bytes, 591), 0.5f);
  EXPECT_EQ(WrittenShort(bytes, 601), kKindBead);
  EXPECT_EQ(WrittenLong(bytes, 0), 603);
}

// The notes field starts at byte 29 and has 512 bytes, which the preamble lines share with the
// pattern's own notes. Line ends shrink from CR LF to a single CR.
TEST_F(ChartWriter, NotesBehindThePreambleWithSingleCrs) {
  PatternModel m = ThreeColours();
  m.PatternNotes = "one\r\ntwo";
  m.PatternCopyright = "(c) " + std::string(60, 'x');
  m.SourceFormatText = "Some chart";
  const std::string bytes = EncodeWinStitchChart(m, kChartVersion300);
  const std::string text = NotesPreambleProductLine() + "\r" + NotesPreambleSourceLine(m) + "\rone\rtwo";
  EXPECT_EQ(text, "Exported by «Tolvarenne v1.18.00»\rSource: Some chart\rone\rtwo");
  // In Windows-1252 bytes, padded with blanks.
  EXPECT_EQ(bytes.substr(29, 512), FixedField(text, 512, ' '));
  // The opening quotation mark follows the twelve characters of "Exported by " and must be the
  // single byte 0xAB; UTF-8 would put 0xC2 here.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[29 + 12]), 0xAB);
  EXPECT_EQ(bytes.substr(541, 100), std::string(100, ' '));
  EXPECT_EQ(bytes.substr(641, 50), "(c) " + std::string(46, 'x'));
  // WrittenLong notes are cut at 512 bytes.
  m.PatternNotes = std::string(600, 'n');
  // Byte 29 + 511 is the last of the notes field and still holds an n; the one after it already
  // belongs to the next field, so overlong notes must not push the layout along.
  EXPECT_EQ(EncodeWinStitchChart(m, kChartVersion100).substr(29 + 511, 2), std::string("n") + '\0');
}

// Compares only the low byte of the long at 549, which pins the direction of the shade and not its
// exact value. White and black are the two ends where shading the wrong way could not show a
// difference.
TEST_F(ChartWriter, TheGridColourIsAShadeOfTheFabric) {
  PatternModel m = ThreeColours();
  m.Palette[0].Rgb[0] = 0xFFFFFF;
  const std::int32_t on_white = WrittenLong(EncodeWinStitchChart(m, kChartVersion100), 549);
  m.Palette[0].Rgb[0] = 0x000000;
  const std::int32_t on_black = WrittenLong(EncodeWinStitchChart(m, kChartVersion100), 549);
  EXPECT_NE(on_white, 0xFFFFFF);
  EXPECT_NE(on_black, 0);
  EXPECT_LT(on_white & 0xFF, 0xFF);  // darker than white
  EXPECT_GT(on_black & 0xFF, 0);     // lighter than black
}

// What the layout cannot hold stops the write at stage 3, the old file
// whole.
TEST_F(ChartWriter, Version100RefusesMoreThanAThousandRowsOr99Colours) {
  const std::string path = temp_.File("old.chart");
  std::ofstream(path) << "old contents";
  // Each pattern is one step over a limit of the 1.00 layout: a grid column has room for 1000
  // rows, and the 100 palette records include the fabric, which leaves 99 for colours.
  ModelBuilder tall;
  tall.Chart(2, 1001).AddColor(1, "DMC", "310", 0);
  ModelBuilder many;
  many.Chart(2, 2);
  for (int i = 1; i <= 100; ++i) many.AddColor(i, "DMC", std::to_string(i), 0);
  for (const PatternModel* m : {&tall.Model(), &many.Model()}) {
    WriteWinStitchChart(*m, path, kChartVersion100);
    EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
    EXPECT_EQ(ReadWholeFile(path), "old contents");
  }
  // The refusal comes before the preview is begun, so no picture has been asked for by now.
  EXPECT_EQ(pictures_.sizes.size(), 0u);
  // Version 3.00 holds both.
  WriteWinStitchChart(tall.Model(), path, kChartVersion300);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  WriteWinStitchChart(many.Model(), path, kChartVersion300);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
}

// In 3.00 a symbol passes through a map keyed by one byte, so 256 cannot be looked up; 1.00 has a
// two-byte field that holds it. The encoder throws FieldError itself, whereas the tests of the
// file-writing functions read the outcome from the export stage.
TEST_F(ChartWriter, ASymbolBeyondAByteStopsAVersion300Write) {
  PatternModel m = ThreeColours();
  m.Palette[2].SymbolCode = 256;
  EXPECT_THROW(EncodeWinStitchChart(m, kChartVersion300), FieldError);
  EXPECT_NO_THROW(EncodeWinStitchChart(m, kChartVersion100));
}

// Two ways a target can fail, told apart by their stages: an existing file that is read-only, and
// a folder that does not exist. The listing at the end shows that neither attempt left a preview
// or a partial file behind.
TEST_F(ChartWriter, AnUnwritableTargetIsLeftIntact) {
  const std::string path = temp_.File("kept.chart");
  std::ofstream(path) << "old contents";
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  WriteWinStitchChart(ThreeColours(), path, kChartVersion300);
  EXPECT_EQ(ExportRun().ExportStage, kStageDeleting);
  EXPECT_EQ(ReadWholeFile(path), "old contents");
  WriteWinStitchMotif(ThreeColours(), temp_.File("missing/folder.motif"), kMotifV1);
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Floss", "kept.chart"}));
}

// The pattern is the same 2 by 2 chart each time, so the picture size depends on the format and
// not on the pattern's shape. The list of sizes is cleared for each case so that exactly one new
// picture can be required.
TEST_F(ChartWriter, ThePreviewBesideTheFile) {
  struct Case {
    std::int16_t code;
    const char* name;
    int width, height;
  };
  for (const Case& c : {Case{kExportChart100, "a.b.chart", 150, 195}, Case{kExportChart300, "c.chart", 200, 200},
                        Case{kExportMotifV1, "d.motif", 100, 100}, Case{kExportMotifV2, "noextension", 100, 100}}) {
    pictures_.sizes.clear();
    ExportWinStitch(ThreeColours(), c.code, temp_.File(c.name));
    EXPECT_EQ(ExportRun().ExportStage, kStageIdle) << c.name;
    ASSERT_EQ(pictures_.sizes.size(), 1u);
    EXPECT_EQ(pictures_.sizes[0], std::make_pair(c.width, c.height)) << c.name;
    const std::string bmp = ReadWholeFile(PreviewPicturePath(temp_.File(c.name)));
    // A BMP file starts with a 14-byte file header and a 40-byte info header, 54 bytes together;
    // width and height are longs at 18 and 22.
    ASSERT_GE(bmp.size(), 54u) << c.name;
    EXPECT_EQ(WrittenLong(bmp, 18), c.width);
    EXPECT_EQ(WrittenLong(bmp, 22), c.height);
  }
  // Only the last extension is replaced, and a dot in a folder name does not count as one: a name
  // without an extension gets .bmp added at its end.
  EXPECT_EQ(PreviewPicturePath("/x.y/a.b.chart"), "/x.y/a.b.bmp");
  EXPECT_EQ(PreviewPicturePath("/x.y/noextension"), "/x.y/noextension.bmp");
}

// Drawing the preview needs temporary changes to program-wide settings and to the palette's screen
// colours. The test gives these unusual values first, so a value that is not put back shows up
// afterwards. The back colour must come from Rgb and not from FillColor, and the one filled cell
// gives the picture something to draw.
TEST_F(ChartWriter, ThePreviewIsDrawnInTrueColoursAndPutsTheSettingsBack) {
  PatternModel m = ThreeColours();
  m.Palette[0].Rgb[0] = 0x336699;
  m.Palette[0].FillColor = 0x010101;  // what the screen showed
  m.Grid.At(1, 1) = {1, 1, 1, 1, 0};
  Setting().RenderMode = {3, 3};
  Setting().WideBackStitches = {true, true};
  WriteWinStitchChart(m, temp_.File("a.chart"), kChartVersion300);
  ASSERT_EQ(ExportRun().ExportStage, kStageIdle);
  ASSERT_NE(pictures_.last, nullptr);
  EXPECT_EQ(pictures_.last->State().BackColor, 0x336699);
  EXPECT_FALSE(pictures_.last->Ops().empty());
  EXPECT_EQ(m.Palette[0].FillColor, 0x010101);
  EXPECT_EQ(Setting().RenderMode[0], 3);
  EXPECT_TRUE(Setting().WideBackStitches[0]);
  EXPECT_FALSE(PrintPage().DrawingOutputPage);
  EXPECT_FALSE(PrintPage().SuppressDrawProgress);
  // With a transparent background the preview is laid on white, although the fabric colour is
  // still 0x336699.
  Setting().TransparentBackground[0] = true;
  WriteWinStitchChart(m, temp_.File("a.chart"), kChartVersion300);
  EXPECT_EQ(pictures_.last->State().BackColor, 0xFFFFFF);
}

// The file and its preview are written as one: without a picture neither
// is, and the old file stays.
TEST_F(ChartWriter, WithoutAPictureNothingIsWrittenAndStage4Tells) {
  SetPictureSurfacePort(nullptr);
  const std::string path = temp_.File("a.chart");
  std::ofstream(path) << "old contents";
  WriteWinStitchChart(ThreeColours(), path, kChartVersion100);
  EXPECT_EQ(ExportRun().ExportStage, kStageSavingPicture);
  EXPECT_EQ(ReadWholeFile(path), "old contents");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Floss", "a.chart"}));
}

TEST_F(ChartWriter, AnUnknownExportCodeWritesNothingAndFails) {
  for (std::int16_t code : {1536, 1541, 1793}) {
    // Reset for each code, so that the failure left by the previous one cannot satisfy the check
    // below.
    ExportRun().ExportStage = kStageIdle;
    ExportWinStitch(ThreeColours(), code, temp_.File("x.chart"));
    EXPECT_EQ(ExportRun().ExportStage, kStageWriting) << code;
  }
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"Floss"});
}

// The version long follows the 21-byte identification at offset 25 in both chart layouts. A motif
// shows its version in its quoted first line, 17 characters with the quotation marks.
TEST_F(ChartWriter, TheExportCodesChooseFormatAndVersion) {
  ExportWinStitch(ThreeColours(), kExportChart100, temp_.File("1.chart"));
  ExportWinStitch(ThreeColours(), kExportChart300, temp_.File("3.chart"));
  ExportWinStitch(ThreeColours(), kExportMotifV1, temp_.File("1.motif"));
  ExportWinStitch(ThreeColours(), kExportMotifV2, temp_.File("2.motif"));
  EXPECT_EQ(WrittenLong(ReadWholeFile(temp_.File("1.chart")), 25), 100);
  EXPECT_EQ(WrittenLong(ReadWholeFile(temp_.File("3.chart")), 25), 300);
  EXPECT_EQ(ReadWholeFile(temp_.File("1.motif")).substr(0, 17), "\"Studio Motif V1\"");
  EXPECT_EQ(ReadWholeFile(temp_.File("2.motif")).substr(0, 17), "\"Stitch Motif V2\"");
}

// Round trips: the source cut to what each format holds.
class RoundTrip : public ChartWriter {
 protected:
  // Full crosses, three-quarters (with and without a second colour), a half
  // stitch and a three-quarter whose corner each block loses.
  static PatternModel Source() {
    // Values are picked to hit the limits of the formats: 8 strands, symbol codes 300 and 20 on
    // either side of 32..255, a lower-case brand, a blend, and two different fabric counts. Back
    // stitches, knots and beads use half cells, so 8, 6 is the far corner of the 4 by 3 grid.
    ModelBuilder b;
    b.Chart(4, 3).FabricCount(18, 16).Fabric(0xF0F0F0);
    b.AddColor(1, "DMC", "310", 0x000000, "Black").AddColor(2, "anc", "b5200", 0x0000FF, "Snow");
    b.AddColor(3, "DMC", "1", 0x00FF00, "Green").Blend(3, "DMC", "321", 0x123456);
    b.Symbol(1, 65, "Arial").Symbol(2, 300, "Arial").Symbol(3, 20, "Arial");
    b.Model().Palette[2].StrandsByKind = {8, 1, 1, 1, 1, 1, 1};
    b.Full(1, 1, 1).Cell(2, 1, {1, 1, 1, 2, 0}).Cell(3, 1, {2, 0, 2, 2, 0}).Cell(4, 1, {1, 0, 0, 1, 0});
    b.Cell(1, 2, {2, 2, 0, 2, 0}).Cell(2, 2, {0, 3, 3, 3, 0}).Full(4, 3, 3);
    b.Back(0, 0, 8, 6, 1).Back(1, 1, 2, 5, 2).Knot(7, 4, 2).Knot(0, 0, 3).Bead(1, 3, 1);
    b.Texts("A title", "An author", "Notes\r\nof two lines");
    b.Model().PatternCopyright = "(c) Someone";
    b.Model().SourceFormatText = "Some chart v1";
    return b.Build();
  }

  // The source as a reader gives it back from the format.
  static PatternModel Expected(const PatternModel& s, bool chart, bool version3) {
    // Starts from an empty model and copies over only what survives, so whatever is not named
    // here, such as the title, the author and the second thread of a blend, is expected to be
    // lost. Changes that depend on one format's symbols or grid block are left to the tests, which
    // adjust the result.
    PatternModel e = ModelBuilder().Build();
    e.LoadedFormatVariant = version3 ? 2 : 1;
    e.FileVersionReal = version3 ? (chart ? 3.0f : 2.0f) : 1.0f;
    e.FileVersionText = chart ? (version3 ? "3" : "1") : "";
    e.PatternWidth = s.PatternWidth;
    e.PatternHeight = s.PatternHeight;
    e.Grid = s.Grid;
    e.BackStitches = s.BackStitches;
    e.FrenchKnots = s.FrenchKnots;
    e.Beads = s.Beads;
    e.ColorCount = s.ColorCount;
    if (chart) {
      // A chart stores one fabric count, so the 18 across comes back for both directions and the
      // 16 is lost.
      e.FabricCountX = e.FabricCountY = s.FabricCountX;
      // The writer's single CRs come back as CR LF, and the preamble put in by the export is now
      // part of the notes.
      e.PatternNotes = NotesPreambleProductLine() + "\r\n" + NotesPreambleSourceLine(s) + "\r\n" + s.PatternNotes;
      if (version3) e.PatternCopyright = s.PatternCopyright;
      e.Palette[0].Rgb[0] = s.Palette[0].Rgb[0];
    }
    for (int i = 1; i <= s.ColorCount; ++i) {
      const PaletteEntry& from = s.Palette[static_cast<std::size_t>(i)];
      PaletteEntry& to = e.Palette[static_cast<std::size_t>(i)];
      to.BrandCode[0] = from.BrandCode[0];
      to.FlossNumber[0] = from.FlossNumber[0];
      to.FlossName[0] = from.FlossName[0];
      to.Rgb[0] = from.Rgb[0];
      to.UsageFlags = from.UsageFlags;
      const int most = version3 ? 6 : 3;
      // The same limits the palette records show: 8 strands come back as 3 from version 1.00 and
      // as 6 from 3.00. A chart keeps one number for the colour, so it is spread over all seven
      // kinds; a motif leaves the defaults.
      const int strands = std::clamp<int>(from.StrandsByKind[0], 1, most);
      to.StrandsByKind = chart ? std::array<std::uint8_t, 7>{} : e.Palette[0].StrandsByKind;
      if (chart) to.StrandsByKind.fill(static_cast<std::uint8_t>(strands));
      // Works from the brand, number, name and colour, so it has to follow their assignment. For
      // the same reason the tests call it again for entry 2 after changing that entry's brand and
      // number.
      CompleteFlossEntry(e, i, true);
      to.SymbolFont = "Ursa Software";
    }
    return e;
  }
  // Compares text dumps, so a failure shows the differing lines; a field that DumpPattern leaves
  // out is not compared.
  static void ExpectSame(const PatternModel& read, const PatternModel& expected) {
    EXPECT_EQ(DumpPattern(read), DumpPattern(expected));
  }
};

// Of the grid only the half stitch is lost: the fixed columns bring back the three-quarter
// stitches as they were, so the value set for cell 2, 2 equals the source's.
TEST_F(RoundTrip, Chart100) {
  const PatternModel s = Source();
  PatternModel read = Fresh();
  ASSERT_TRUE(ReadChartBytes(EncodeWinStitchChart(s, kChartVersion100), read));
  PatternModel e = Expected(s, true, false);
  e.Palette[2].BrandCode[0] = "CUS";  // the brand list is case-sensitive
  e.Palette[2].FlossNumber[0] = "B5200";
  e.Palette[3].FlossNumber[0] = "Blanc";
  e.Palette[3].FlossName[0] = "White";
  CompleteFlossEntry(e, 2, true);
  e.Palette[1].SymbolCode = 65;
  e.Palette[2].SymbolCode = 255;  // codes beyond 32..255 are limited
  e.Palette[3].SymbolCode = 32;
  e.Grid.At(4, 1) = {};  // the half stitch
  e.Grid.At(2, 2) = {0, 3, 3, 3, 0};
  ExpectSame(read, e);
}

TEST_F(RoundTrip, Chart300) {
  // Must be in place before encoding, because both directions use the map: code 65 is written as 1
  // and read back as 65, and 20 goes through 3. Code 20 therefore survives here, while 1.00 raises
  // it to 32.
  WriteSymbolMap({{65, 1}, {20, 3}});
  PatternModel s = Source();
  // The source's 300 does not fit in a byte and would make the 3.00 encoder throw, so this test
  // replaces it with 0.
  s.Palette[2].SymbolCode = 0;
  PatternModel read = Fresh();
  ASSERT_TRUE(ReadChartBytes(EncodeWinStitchChart(s, kChartVersion300), read));
  PatternModel e = Expected(s, true, true);
  e.Palette[2].BrandCode[0] = "CUS";
  e.Palette[2].FlossNumber[0] = "B5200";
  e.Palette[3].FlossNumber[0] = "Blanc";
  e.Palette[3].FlossName[0] = "White";
  CompleteFlossEntry(e, 2, true);
  e.Palette[1].SymbolCode = 65;
  e.Palette[2].SymbolCode = 32;  // program code 0 has no number: 0, which the map does not list
  e.Palette[3].SymbolCode = 20;
  e.Grid.At(4, 1) = {};
  // Row records keep only the corner of a three-quarter stitch without a
  // second colour in the first layer's quarter.
  e.Grid.At(1, 2) = {0, 2, 0, 0, 0};
  e.Grid.At(2, 2) = {0, 0, 0, 3, 0};
  ExpectSame(read, e);
}

// Motifs bring back neither notes nor fabric, and their grid loses the half stitch but keeps the
// three-quarters, as in a 1.00 chart. Both versions run through the same expectations apart from
// the version fields and the symbol code.
TEST_F(RoundTrip, Motifs) {
  for (int version : {kMotifV1, kMotifV2}) {
    const PatternModel s = Source();
    PatternModel read = Fresh();
    ASSERT_TRUE(ReadMotifBytes(EncodeWinStitchMotif(s, version), read)) << version;
    PatternModel e = Expected(s, false, version == kMotifV2);
    e.Palette[2].BrandCode[0] = "CUS";
    e.Palette[2].FlossNumber[0] = "B5200";
    e.Palette[3].FlossNumber[0] = "Blanc";
    e.Palette[3].FlossName[0] = "White";
    CompleteFlossEntry(e, 2, true);
    // A motif holds no symbols: the reset code 0, through the map in V2.
    for (int i = 1; i <= 3; ++i) e.Palette[static_cast<std::size_t>(i)].SymbolCode = version == kMotifV2 ? 32 : 0;
    e.Grid.At(4, 1) = {};
    e.Grid.At(2, 2) = {0, 3, 3, 3, 0};
    ExpectSame(read, e);
  }
}

}  // namespace
