/*
 * Checks the DXF writer from the text it encodes to the file it leaves on disk. Most tests build a
 * small design, encode it in memory and look up single groups in the text; others go through the
 * file writer or the whole export and look at the stage returned and at what lies in the folder.
 * The round trip reads drawings back with our own reader and compares them point by point with a
 * list worked out from the design. Stitch coordinates are in units of 0.05 mm with Y down, while
 * the drawing has its origin at the design's centre and Y up. The tests share program-wide
 * settings and colour tables, which the base fixture resets around each of them.
 */
#include "formats/embroidery/dxf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "dxf_writer_support.h"
#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/embroidery_export.h"
#include "formats/pattern_file.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "model/aci_colour_table.h"
#include "model/color_arithmetic.h"
#include "model/export_state.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDxfCode = 2305;

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = file.find("\r\n", at);
    if (end == std::string::npos) {
      // The mark makes an unfinished last line differ from the expected one, so a missing CR LF at
      // the end of the file shows up as a failure.
      lines.push_back(file.substr(at) + "(no CR LF)");
      break;
    }
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class DxfWriter : public DxfTestState {
 protected:
  // Encodes in memory with the blocks made from the same design, so no file or export state is
  // involved.
  static std::string Encode(const PatternModel& design, DxfUnits units = DxfUnits::kMillimetres) {
    return EncodeDxf(design, DesignBlocks(design), units);
  }
  // The size is in tenths of a millimetre and the stitches in 0.05 mm, so a width of 1000 is
  // covered by X from 0 to 2000. The threads are DMC 301 and up, all pure red.
  static PatternModel Design(int width, int height, std::initializer_list<PointStitch> stitches, int colours = 1) {
    ModelBuilder b;
    b.Embroidery(width, height);
    for (int c = 1; c <= colours; ++c) b.AddColor(c, "DMC", std::to_string(300 + c), MakeColor(255, 0, 0));
    for (const PointStitch& s : stitches) b.Stitch(s.X, s.Y, s.ColorIndex, s.Style);
    return b.Build();
  }
  // Reads a drawing back as the program would, from a fresh model.
  static PatternModel ReadBack(const std::string& file, bool size_only = false) {
    PatternModel read;
    ResetPattern(read);
    // Shared with the whole program, so it is switched back right after the read; left on, later
    // reads would also take the size only.
    MainState().SizeOnlyMode = size_only;
    const bool ok = ReadPatternBytes(read, file, ReadDxfContent);
    MainState().SizeOnlyMode = false;
    EXPECT_TRUE(ok);
    return read;
  }

  TempFolder folder_;
};

TEST_F(DxfWriter, WholeFileOfASmallDesign) {
  // A stitch (x, y) of this 100 x 60 design is drawn at ((x - 100) x 0.05, (60 - y) x 0.05): (40,
  // 20) becomes -3, 2 and (130, 50) becomes 1.5, 0.5.
  const std::vector<std::string> expected = {
      " 0", "SECTION", " 2", "HEADER",
      " 9", "$ACADVER", " 1", "AC1009",
      " 9", "$EXTMIN", " 10", "-5", " 20", "-3",
      " 9", "$EXTMAX", " 10", "5", " 20", "3",
      " 9", "$PDSIZE", " 40", "0",
      " 9", "$LUNITS", " 70", "2",
      " 0", "ENDSEC",
      " 0", "SECTION", " 2", "TABLES",
      " 0", "TABLE", " 2", "LAYER", " 70", "3",
      " 0", "LAYER", " 2", "0", " 70", "0", " 62", "7", " 6", "CONTINUOUS",
      " 0", "LAYER", " 2", "DMC-321", " 70", "0", " 62", "1", " 6", "CONTINUOUS",
      " 0", "LAYER", " 2", "ANC-134", " 70", "0", " 62", "5", " 6", "CONTINUOUS",
      " 0", "ENDTAB",
      " 0", "TABLE", " 2", "LTYPE", " 70", "1",
      " 0", "LTYPE", " 2", "CONTINUOUS", " 70", "0", " 3", "Solid Line", " 72", "65", " 73", "0", " 40", "0",
      " 0", "ENDTAB",
      " 0", "TABLE", " 2", "STYLE", " 70", "1",
      " 0", "STYLE", " 2", "STANDARD", " 70", "0", " 40", "0", " 41", "0.8", " 50", " 0 ", " 71", " 0 ",
      " 42", "0.2", " 3", "txt", " 4", "",
      " 0", "ENDTAB",
      " 0", "ENDSEC",
      " 0", "SECTION", " 2", "ENTITIES",
      " 0", "LINE", " 8", "DMC-321", " 10", "-5", " 20", "3", " 11", "-3", " 21", "2",
      // The jump to (0, 2) draws nothing; the lock stitch on the spot neither.
      " 0", "LINE", " 8", "DMC-321", " 10", "0", " 20", "2", " 11", "1", " 21", "1",
      // Into the blue thread's first stitch: still the red thread's layer.
      " 0", "LINE", " 8", "DMC-321", " 10", "1", " 20", "1", " 11", "1.5", " 21", "0.5",
      " 0", "LINE", " 8", "ANC-134", " 10", "1.5", " 20", "0.5", " 11", "5", " 21", "-3",
      " 0", "TEXT", " 8", "0", " 10", "-5", " 20", "-6", " 30", " 0 ", " 40", "2",
      " 1", "Exported by \xABTolvarenne v1.18.00\xBB",
      " 0", "TEXT", " 8", "0", " 10", "-5", " 20", "-9.3332", " 30", " 0 ", " 40", "2",
      " 1", "Source: PCStitch(r) v8.03",
      " 0", "ENDSEC",
      " 0", "EOF",
  };
  const std::vector<std::string> lines = Lines(Encode(SmallDxfDesign()));
  // Runs to the longer of the two lists. Differing lines are all reported, but a missing or extra
  // line stops the test, as indexing past the shorter list must not happen.
  for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
    ASSERT_LT(i, lines.size()) << "missing from line " << i + 1 << ": " << expected[i];
    ASSERT_LT(i, expected.size()) << "extra from line " << i + 1 << ": " << lines[i];
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  }
}

TEST_F(DxfWriter, MillimetreExtentsAreCentredOnTheDesign) {
  // 100 x 50 mm: a stitch at X 0, Y 0 lies at -50, 25.
  const auto pairs = DxfPairs(Encode(Design(1000, 500, {{0, 0, 1, 0}, {2000, 1000, 1, 0}})));
  // Y turns over on the way: the stitch at Y 1000 is the lowest, so it sets the minimum of -25.
  EXPECT_EQ(DxfValueAfter(pairs, 9, "$EXTMIN", 10), "-50");
  EXPECT_EQ(DxfValueAfter(pairs, 9, "$EXTMIN", 20), "-25");
  EXPECT_EQ(DxfValueAfter(pairs, 9, "$EXTMAX", 10), "50");
  EXPECT_EQ(DxfValueAfter(pairs, 9, "$EXTMAX", 20), "25");
  EXPECT_EQ(DxfValueAfter(pairs, 9, "$LUNITS", 70), "2");
  EXPECT_EQ(DxfValueAfter(pairs, 0, "LINE", 10), "-50");
  EXPECT_EQ(DxfValueAfter(pairs, 0, "LINE", 20), "25");
  EXPECT_EQ(DxfValueAfter(pairs, 0, "LINE", 11), "50");
  EXPECT_EQ(DxfValueAfter(pairs, 0, "LINE", 21), "-25");
}

TEST_F(DxfWriter, InchesInSinglePrecision) {
  // The same design as in millimetres, so 50 mm becomes 50 / 25.4 = 1.968504 at six decimals. The
  // units group changes along with the numbers, from 2 to 3.
  const auto pairs = DxfPairs(Encode(Design(1000, 500, {{0, 0, 1, 0}, {2000, 1000, 1, 0}}), DxfUnits::kInches));
  EXPECT_EQ(DxfValueAfter(pairs, 9, "$EXTMAX", 10), "1.968504");  // 1000 x 0.05 / 25.4
  EXPECT_EQ(DxfValueAfter(pairs, 9, "$EXTMIN", 10), "-1.968504");
  EXPECT_EQ(DxfValueAfter(pairs, 9, "$EXTMAX", 20), "0.984252");
  EXPECT_EQ(DxfValueAfter(pairs, 9, "$LUNITS", 70), "3");
  // The text height is 2 mm in inches too.
  EXPECT_EQ(DxfValueAfter(pairs, 0, "TEXT", 40), "0.07874");
}

TEST_F(DxfWriter, CoordinateHeldInSinglePrecision) {
  // 1234 units (61.7 mm) are 61.70000076 in single precision.
  const auto pairs = DxfPairs(Encode(Design(1000, 500, {{1000, 500, 1, 0}, {2234, 500, 1, 0}})));
  // The second stitch is 2234 - 1000 = 1234 units right of the centre. Worked in double precision
  // the value would print as 61.7, so this expects the single precision step to be kept.
  EXPECT_EQ(DxfValueAfter(pairs, 0, "LINE", 11), "61.700001");
}

TEST_F(DxfWriter, TextXIsTheLeftEdgeRoundedHalfToEven) {
  struct Case {
    int width;
    const char* text_x;
  };
  // The design's width puts its left edge at -50.5 or -51.5 mm.
  for (const Case c : {Case{1010, "-50"}, Case{1030, "-52"}, Case{1000, "-50"}}) {
    const auto pairs = DxfPairs(Encode(Design(c.width, 500, {{0, 0, 1, 0}, {100, 100, 1, 0}})));
    EXPECT_EQ(DxfValueAfter(pairs, 0, "TEXT", 10, 0), c.text_x) << c.width;
    EXPECT_EQ(DxfValueAfter(pairs, 0, "TEXT", 10, 1), c.text_x) << c.width;
  }
}

TEST_F(DxfWriter, TextsLieUnderTheRoundedBottomEdge) {
  // Bottom edge: (250 - 700) x 0.05 = -22.5, rounded to -22; text height 2.
  const auto pairs = DxfPairs(Encode(Design(1000, 250, {{0, 0, 1, 0}, {100, 700, 1, 0}})));
  for (int text : {0, 1}) {
    EXPECT_EQ(DxfValueAfter(pairs, 0, "TEXT", 8, text), "0");
    EXPECT_EQ(DxfValueAfter(pairs, 0, "TEXT", 40, text), "2");
    EXPECT_EQ(DxfValueAfter(pairs, 0, "TEXT", 30, text), " 0 ");
  }
  // From -22 the first text goes down 3 to -25 and the second 6.3332 to -28.3332. The last
  // argument picks the first or second TEXT.
  EXPECT_EQ(DxfValueAfter(pairs, 0, "TEXT", 20, 0), "-25");       // 3 mm below
  EXPECT_EQ(DxfValueAfter(pairs, 0, "TEXT", 20, 1), "-28.3332");  // 6.3332 mm below
}

TEST_F(DxfWriter, LinesOfStitchesAndGapsOfJumps) {
  // n plain records give n - 1 lines.
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "DMC", "310", 0);
  // X grows by 10 at every step, so no two neighbours share a point and none of the 11 lines has
  // zero length.
  for (int i = 0; i < 12; ++i) b.Stitch(10 * i, 5 * (i % 3), 1);
  EXPECT_EQ(DxfLineEntities(Encode(b.Build())).size(), 11u);

  // A jump, a trim marker or a lock stitch leaves a gap before it: the next
  // line starts at it.
  for (int kind : {1, 2, 3, 4, 5}) {
    // Only the third stitch changes its kind. The line from 20 to 60 drops out, leaving 0 to 20
    // and 60 to 80; with the centre at 100 these X values are drawn as -5 to -4 and -2 to -1.
    const PatternModel design = Design(100, 100, {{0, 0, 1, 0}, {20, 0, 1, 0}, {60, 0, 1, static_cast<std::uint8_t>(kind)}, {80, 0, 1, 0}});
    const std::vector<DxfLineEntity> lines = DxfLineEntities(Encode(design));
    ASSERT_EQ(lines.size(), 2u) << kind;
    EXPECT_EQ(lines[0].X2, -4) << kind;
    EXPECT_EQ(lines[1].X1, -2) << kind;
    EXPECT_EQ(lines[1].X2, -1) << kind;
  }
}

TEST_F(DxfWriter, LineAcrossAColourChangeLiesOnTheOldThreadsLayer) {
  // Four lines come from six stitches. The one from 20 to 40 enters thread 2 but stays on DMC-301,
  // the next is on DMC-302, the jump to 80 draws nothing, and the last is back on DMC-301.
  const PatternModel design =
      Design(100, 100, {{0, 0, 1, 0}, {20, 0, 1, 0}, {40, 0, 2, 0}, {60, 0, 2, 0}, {80, 0, 1, 1}, {90, 0, 1, 0}}, 2);
  std::vector<std::string> layers;
  for (const DxfLineEntity& line : DxfLineEntities(Encode(design))) layers.push_back(line.Layer);
  EXPECT_EQ(layers, (std::vector<std::string>{"DMC-301", "DMC-301", "DMC-302", "DMC-301"}));
}

TEST_F(DxfWriter, NearestAciColourTiesGoToTheLowerIndex) {
  struct Case {
    Color rgb;
    int aci;
  };
  const Case cases[] = {
      {MakeColor(255, 255, 255), 7},  // white is 7 and 255
      {MakeColor(255, 0, 0), 1},      // red is 1 and 10
      {MakeColor(0, 0, 255), 5},      // blue is 5 and 170
      {MakeColor(128, 128, 128), 8},
      {MakeColor(51, 51, 51), 250},
      {MakeColor(55, 55, 55), 250},
      {MakeColor(250, 250, 252), 7},   // the nearest, not an exact one
  };
  for (const Case& c : cases) EXPECT_EQ(NearestAciColor(c.rgb), c.aci) << std::hex << c.rgb;
  // The search leaves the program-wide colour scratch alone.
  SplitColor(MakeColor(1, 2, 3));
  NearestAciColor(MakeColor(200, 10, 10));
  EXPECT_EQ(ColorScratch().ColorRed, 1);
  EXPECT_EQ(ColorScratch().ColorBlue, 3);
  // A table of one colour throughout: every colour ties, index 1 wins.
  FlossTables().AciColourTable.fill(MakeColor(9, 9, 9));
  EXPECT_EQ(NearestAciColor(MakeColor(200, 10, 10)), 1);
}

TEST_F(DxfWriter, RegisteredSignBecomesLetters) {
  PatternModel design = Design(100, 100, {{0, 0, 1, 0}, {10, 10, 1, 0}});
  design.SourceFormatText = "PCStitch\xC2\xAE v8.03";
  // The sign is two bytes of UTF-8 in the model and three plain letters in the drawing. The last
  // argument skips the "Exported by" text.
  EXPECT_EQ(DxfValueAfter(DxfPairs(Encode(design)), 0, "TEXT", 1, 1), "Source: PCStitch(r) v8.03");
}

TEST_F(DxfWriter, StyleAndLineTypeValues) {
  const auto pairs = DxfPairs(Encode(Design(100, 100, {{0, 0, 1, 0}, {10, 10, 1, 0}})));
  EXPECT_EQ(DxfValueAfter(pairs, 2, "STANDARD", 41), "0.8");
  EXPECT_EQ(DxfValueAfter(pairs, 2, "STANDARD", 42), "0.2");
  // The blanks around the 0 are part of the value; the pairs are not trimmed, so a change in
  // spacing fails here.
  EXPECT_EQ(DxfValueAfter(pairs, 2, "STANDARD", 50), " 0 ");
  EXPECT_EQ(DxfValueAfter(pairs, 2, "STANDARD", 71), " 0 ");
  // The anchor is group 0, the entry itself, and not the group 2 pair that names the table.
  EXPECT_EQ(DxfValueAfter(pairs, 0, "LTYPE", 72), "65");
  EXPECT_EQ(DxfValueAfter(pairs, 0, "LTYPE", 73), "0");
}

TEST_F(DxfWriter, OldFileIsKeptWhenTheWriteFails) {
  const std::string path = folder_.File("out.dxf");
  ByteBuilder().Text("old").WriteTo(path);
  PatternModel design = SmallDxfDesign();
  // A stitch of a thread block the list lacks: encoding fails.
  design.EmbroideryStitches[3].ColorIndex = 3;
  EXPECT_EQ(WriteDXFFile(design, DesignBlocks(design), path, CompanionPolicy::kReplace), kStageWriting);
  EXPECT_EQ(ReadWholeFile(path), "old");
  // The only entry is the old drawing, so the failed write has left no partial or temporary file
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), {}), 1);

  // A folder in the file's place, a missing folder.
  fs::create_directory(folder_.File("taken.dxf"));
  const PatternModel good = SmallDxfDesign();
  EXPECT_EQ(WriteDXFFile(good, DesignBlocks(good), folder_.File("taken.dxf"), CompanionPolicy::kReplace),
            kStageDeleting);
  EXPECT_TRUE(fs::is_empty(folder_.File("taken.dxf")));
  EXPECT_EQ(WriteDXFFile(good, DesignBlocks(good), folder_.File("none/out.dxf"), CompanionPolicy::kReplace),
            kStageOpening);
  // The user's own folder made read-only, written by an ordinary user (a
  // child process): root writes anywhere.
  ASSERT_TRUE(GiveToUnprivilegedUser(folder_.Path()));
  // Without the write right no entry can be made or replaced in the folder, though the old drawing
  // can still be read.
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  // The stage comes back from the child process as text, so both sides are compared as strings.
  EXPECT_EQ(RunUnprivileged([&] {
              return std::to_string(WriteDXFFile(good, DesignBlocks(good), path, CompanionPolicy::kReplace));
            }),
            std::to_string(kStageOpening));
  // Write access has to return before the last export below, which is expected to succeed.
  fs::permissions(folder_.Path(), fs::perms::owner_all);
  EXPECT_EQ(ReadWholeFile(path), "old");
  // And a good write replaces it.
  EXPECT_EQ(WriteDXFFile(good, DesignBlocks(good), path, CompanionPolicy::kReplace), kStageIdle);
  EXPECT_EQ(ReadWholeFile(path), Encode(good));
}

TEST_F(DxfWriter, LayerNamesAndTextsAreMadeSafe) {
  struct Case {
    std::string brand, number, layer;
  };
  // Letters, digits, "$", "_" and "-" stay, and other characters become "_" one for one, the
  // two-byte accented letter included. In the second case the literal ends at its zero byte, so
  // "c" never arrives; the third gives its length to keep the zero. A name stops at 31 characters:
  // "ANC-" and 27 sevens.
  const Case cases[] = {
      {"DMC", "3 1/2", "DMC-3_1_2"},
      {"DMC", "a\r\nb\0c", "DMC-a__b"},
      {"MAD", std::string("x\0y", 3), "MAD-x_y"},
      {"ANC", "caf\xC3\xA9$_-", "ANC-caf_$_-"},
      {"ANC", std::string(300, '7'), "ANC-" + std::string(27, '7')},
      {"", "", "-"},
  };
  for (const Case& c : cases) {
    PaletteEntry thread;
    thread.BrandCode[0] = c.brand;
    thread.FlossNumber[0] = c.number;
    EXPECT_EQ(DxfLayerName(thread), c.layer) << c.number;
  }
  // A text loses its control characters and fits the line our reader and
  // the release 12 programs read.
  PatternModel design = Design(100, 100, {{0, 0, 1, 0}, {20, 20, 1, 0}});
  // The 14 bytes include CR, LF, a zero, DEL, the control character U+0085 and a tab, all of which
  // go. The slash stays, unlike in a layer name, and the accented letter becomes the single byte
  // E9.
  design.SourceFormatText = std::string("A\r\nB\0C\x7F\xC2\x85\tD/\xC3\xA9", 14);
  EXPECT_EQ(DxfValueAfter(DxfPairs(Encode(design)), 0, "TEXT", 1, 1), "Source: ABCD/\xE9");
  design.SourceFormatText = std::string(300, 'w');
  const std::string file = Encode(design);
  // "Source: " is 8 characters, so with 246 more the text is cut at 254.
  EXPECT_EQ(DxfValueAfter(DxfPairs(file), 0, "TEXT", 1, 1), "Source: " + std::string(246, 'w'));
  const PatternModel read = ReadBack(file);
  // One line reads back as two records, a jump to its start and a stitch at its end, which shows
  // the longest text did not stop the reader.
  EXPECT_EQ(read.EmbroideryStitchCount(), 2);
}

TEST_F(DxfWriter, ConvertedChartsExtentsEncloseTheirLines) {
  ModelBuilder b;
  b.Chart(7, 5).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "666", MakeColor(255, 0, 0));
  b.Full(1, 1, 1).Full(7, 5, 2).Full(4, 3, 1).Back(0, 0, 14, 10, 2);
  PatternModel chart = b.Build();
  EmbroideryExportRequest request;
  request.OutputPath = folder_.File("chart.dxf");
  for (DxfUnits units : {DxfUnits::kMillimetres, DxfUnits::kInches}) {
    Setting().WrUntDXF = static_cast<std::int16_t>(units);
    // One stitch unit of 0.05 mm, turned into inches where needed, and a little more for the
    // rounding to six decimals.
    const double tolerance = (units == DxfUnits::kInches ? 0.05 / 25.4 : 0.05) + 1e-6;
    ASSERT_EQ(ExportEmbroidery(chart, kDxfCode, request), kStageIdle);
    const std::string file = ReadWholeFile(request.OutputPath);
    const auto pairs = DxfPairs(file);
    const double min_x = std::atof(DxfValueAfter(pairs, 9, "$EXTMIN", 10).c_str());
    const double min_y = std::atof(DxfValueAfter(pairs, 9, "$EXTMIN", 20).c_str());
    const double max_x = std::atof(DxfValueAfter(pairs, 9, "$EXTMAX", 10).c_str());
    const double max_y = std::atof(DxfValueAfter(pairs, 9, "$EXTMAX", 20).c_str());
    const std::vector<DxfLineEntity> lines = DxfLineEntities(file);
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GT(lines.size(), 10u);
    for (const DxfLineEntity& l : lines) {
      for (const auto& [x, y] : {std::pair{l.X1, l.Y1}, std::pair{l.X2, l.Y2}}) {
        EXPECT_GE(x, min_x - tolerance);
        EXPECT_LE(x, max_x + tolerance);
        EXPECT_GE(y, min_y - tolerance);
        EXPECT_LE(y, max_y + tolerance);
      }
    }
    // The size the header gives encloses the design read whole (our reader
    // rounds the extents to whole units first: in inches this says little).
    if (units == DxfUnits::kInches) continue;
    const PatternModel whole = ReadBack(file);
    // The size-only read goes by the header's extents, the whole read by the stitches, so the
    // first may be larger but not smaller.
    const PatternModel sized = ReadBack(file, true);
    EXPECT_GE(sized.PatternWidth, whole.PatternWidth);
    EXPECT_GE(sized.PatternHeight, whole.PatternHeight);
    EXPECT_LE(sized.PatternWidth, whole.PatternWidth + 30);  // within about a cell
    EXPECT_LE(sized.PatternHeight, whole.PatternHeight + 30);
  }
}

TEST_F(DxfWriter, MissingColourTableFileKeepsTheBuiltInColours) {
  TempFolder empty;
  // Fresh tables and a folder without any table file, both in place before the loading calls, so
  // no colour can come from disk.
  FlossTables() = FlossTableState{};
  MainState().FlossFolder = empty.Path().string();
  LoadAllFlossTables();
  LoadAciColourTable();
  EXPECT_EQ(FlossTables().AciColourTable, kBuiltInAciColours);
  const auto pairs = DxfPairs(Encode(SmallDxfDesign()));
  // Pure red and pure blue still find their numbers, 1 and 5, in the built-in table.
  EXPECT_EQ(DxfValueAfter(pairs, 2, "DMC-321", 62), "1");
  EXPECT_EQ(DxfValueAfter(pairs, 2, "ANC-134", 62), "5");
}

TEST_F(DxfWriter, SecondExportGivesTheSameBytes) {
  EmbroideryExportRequest request;
  request.OutputPath = folder_.File("out.dxf");
  ModelBuilder b;
  b.Chart(4, 3).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "666", 0x0000FF);
  b.Full(1, 1, 1).Full(2, 1, 1).Full(4, 3, 2).Back(0, 0, 4, 0, 1).Knot(6, 4, 2);
  // Both patterns go to the same path, so the second one also replaces an existing drawing of
  // another design.
  for (PatternModel pattern : {SmallDxfDesign(), b.Build()}) {
    // The dump is taken before the first export and compared after the second: an export must not
    // leave its conversion work in the caller's pattern.
    const std::string before = DumpPattern(pattern);
    ASSERT_EQ(ExportEmbroidery(pattern, kDxfCode, request), kStageIdle);
    const std::string first = ReadWholeFile(request.OutputPath);
    ASSERT_EQ(ExportEmbroidery(pattern, kDxfCode, request), kStageIdle);
    EXPECT_EQ(ReadWholeFile(request.OutputPath), first);
    EXPECT_EQ(DumpPattern(pattern), before);
  }
  // The writer leaves no companions beside its file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), {}), 1);
  ASSERT_NE(FindEmbroideryWriter(kDxfCode), nullptr);
  EXPECT_EQ(FindEmbroideryWriter(kDxfCode)->Format, kDxfFormat);
}

// The points our reader makes of the lines: each line's end a stitch, after
// a jump to its start when it does not begin where the line before ended,
// in the colour of the line's layer (layer k is palette entry k + 1, after
// layer "0").
struct ReadPoint {
  int x, y;  // 0.05 mm, Y down
  int color;
  int kind;
};
// Works out the points from the design alone, without the writer. In the small design the result
// is a jump to (0, 0), (40, 20), a jump to (100, 20), (120, 40), (130, 50) and (200, 120). The
// first five have colour 2 and the last has 3. This relies on the threads being first sewn in
// palette order.
std::vector<ReadPoint> ExpectedPoints(const PatternModel& design) {
  std::vector<ReadPoint> points;
  const auto& s = design.EmbroideryStitches;
  // Starts at 2 because the list counts from 1 and a line needs a stitch before it.
  for (int i = 2; i <= s.Count(); ++i) {
    // A stitch of another kind ends no line, but the next plain stitch still starts from its
    // position through s[i - 1].
    if (s[i].Style != 0) continue;
    // The line belongs to the thread it leaves, so the colour is taken from the stitch before; the
    // 1 added makes room for layer "0".
    const int color = s[i - 1].ColorIndex + 1;
    if (points.empty() || points.back().x != s[i - 1].X || points.back().y != s[i - 1].Y)
      points.push_back({s[i - 1].X, s[i - 1].Y, color, 1});
    points.push_back({s[i].X, s[i].Y, color, 0});
  }
  return points;
}

::testing::AssertionResult SamePoints(const PatternModel& design, const PatternModel& read) {
  const std::vector<ReadPoint> expected = ExpectedPoints(design);
  // Equal counts are settled first, so the loop can't index past either list.
  if (static_cast<int>(expected.size()) != read.EmbroideryStitchCount())
    return ::testing::AssertionFailure() << read.EmbroideryStitchCount() << " points read, " << expected.size()
                                         << " expected";
  const PointStitch& first = read.EmbroideryStitches[1];
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PointStitch& r = read.EmbroideryStitches[static_cast<int>(i) + 1];
    // Both sides are measured from their own first point, so a design that comes back shifted as a
    // whole still matches while a single moved point does not.
    const int dx = (r.X - first.X) - (expected[i].x - expected[0].x);
    const int dy = (r.Y - first.Y) - (expected[i].y - expected[0].y);
    // Within 0.1 mm.
    if (std::abs(dx) > 2 || std::abs(dy) > 2 || r.ColorIndex != expected[i].color || r.Style != expected[i].kind)
      return ::testing::AssertionFailure() << "point " << i + 1 << ": read " << r.X << "," << r.Y << " colour "
                                           << int{r.ColorIndex} << " kind " << int{r.Style} << "; expected "
                                           << expected[i].x << "," << expected[i].y << " colour "
                                           << expected[i].color << " kind " << expected[i].kind << " (off " << dx
                                           << "," << dy << ")";
  }
  return ::testing::AssertionSuccess();
}

PatternModel RandomDesign(unsigned seed) {
  ModelBuilder b;
  b.Embroidery(3000, 2000);
  b.AddColor(1, "DMC", "321", MakeColor(190, 20, 30)).AddColor(2, "ANC", "134", MakeColor(20, 40, 200));
  b.AddColor(3, "MAD", "1147", MakeColor(250, 240, 10));
  // A fixed seed repeats the design from run to run. How the distribution turns the numbers into
  // steps is left to the standard library, so another library may give other points.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> near(-300, 300);
  int x = 3000, y = 2000;
  for (int i = 0; i < 1500; ++i) {
    // Steps of up to 15 mm from the centre, held within 0 to 6000 by 0 to 4000, which is the whole
    // 3000 x 2000 design and nothing outside it.
    x = std::clamp(x + near(random), 0, 6000);
    y = std::clamp(y + near(random), 0, 4000);
    // The first match wins: i = 0 fits all three tests and becomes a jump. The rest are lock
    // stitches at multiples of 17, trims at multiples of 89 and plain stitches.
    const int kind = i % 61 == 0 ? 1 : (i % 17 == 0 ? 4 : (i % 89 == 0 ? 2 : 0));
    // 500 stitches for each thread, 1 to 3 in palette order.
    b.Stitch(x, y, 1 + i / 500, kind);
  }
  return b.Build();
}

TEST_F(DxfWriter, RoundTripsThroughOurReader) {
  for (DxfUnits units : {DxfUnits::kMillimetres, DxfUnits::kInches}) {
    for (const PatternModel& design : {SmallDxfDesign(), RandomDesign(1), RandomDesign(2)}) {
      const std::string file = Encode(design, units);
      const PatternModel read = ReadBack(file);
      EXPECT_TRUE(SamePoints(design, read)) << static_cast<int>(units);
      // Layers come back as brand and number, in the ACI colours written.
      ASSERT_EQ(read.ColorCount, design.ColorCount + 1);
      EXPECT_EQ(read.Palette[1].FlossNumber[0], "0");
      const auto pairs = DxfPairs(file);
      for (int k = 1; k <= design.ColorCount; ++k) {
        const PaletteEntry& written = design.Palette[static_cast<std::size_t>(k)];
        const PaletteEntry& back = read.Palette[static_cast<std::size_t>(k + 1)];
        EXPECT_EQ(back.BrandCode[0], written.BrandCode[0]);
        EXPECT_EQ(back.FlossNumber[0], written.FlossNumber[0]);
        const int aci = std::atoi(DxfValueAfter(pairs, 2, DxfLayerName(written), 62).c_str());
        EXPECT_EQ(aci, NearestAciColor(written.Rgb[0]));
        // The thread's exact colour is lost on the way: the drawing holds only an index, so the
        // reader can give back no more than the table's colour for it.
        EXPECT_EQ(back.Rgb[0], kBuiltInAciColours[static_cast<std::size_t>(aci)]);
      }
      // The header's size is the design's (in whole millimetres, as our
      // reader rounds the extents first).
      if (units == DxfUnits::kInches) continue;
      const PatternModel sized = ReadBack(file, true);
      EXPECT_EQ(sized.PatternWidth, design.PatternWidth);
      EXPECT_EQ(sized.PatternHeight, design.PatternHeight);
    }
  }
}

TEST_F(DxfWriter, LimitsAreWrittenWithoutACrash) {
  // Without a line the drawing would hold tables and texts only, which our
  // reader refuses: no stitch, one stitch, jumps and lock stitches only.
  for (const auto& stitches : std::vector<std::vector<PointStitch>>{
           {}, {{0, 0, 1, 0}}, {{0, 0, 1, 1}, {20, 10, 1, 1}}, {{0, 0, 1, 0}, {20, 10, 1, 4}, {20, 10, 1, 1}}}) {
    ModelBuilder none;
    none.Embroidery(10, 10).AddColor(1, "DMC", "310", 0);
    for (const PointStitch& s : stitches) none.Stitch(s.X, s.Y, s.ColorIndex, s.Style);
    EXPECT_THROW(Encode(none.Build()), std::invalid_argument) << stitches.size();
  }

  // 255 threads, corners of the coordinate range, a name of 300 characters.
  ModelBuilder b;
  b.Embroidery(32767, 32767);
  // Thread 9 gets 300 slashes after its number, both too long and not allowed in a layer name.
  for (int c = 1; c <= 255; ++c) b.AddColor(c, "DMC", std::to_string(c) + std::string(c == 9 ? 300 : 0, '/'), c * 65793);
  // One stitch for each thread, with X changing sides every time, so every neighbouring pair makes
  // a line: 254 from 255 stitches.
  for (int c = 1; c <= 255; ++c) b.Stitch(c % 2 == 0 ? 0 : 32767, c % 3 == 0 ? 32767 : 0, c);
  PatternModel wide = b.Build();
  wide.SourceFormatText = std::string(300, '\n');
  for (DxfUnits units : {DxfUnits::kMillimetres, DxfUnits::kInches}) {
    const std::string big = Encode(wide, units);
    EXPECT_EQ(DxfLineEntities(big).size(), 254u);
    EXPECT_EQ(DxfValueAfter(DxfPairs(big), 2, "LAYER", 70), "256");
    // Layer "0" and 255 threads are more layers than a palette holds: our
    // reader refuses the drawing rather than lose a thread.
    PatternModel read;
    // Read without the ReadBack helper, which expects the read to succeed; here it has to fail.
    ResetPattern(read);
    EXPECT_FALSE(ReadPatternBytes(read, big, ReadDxfContent));
  }
}

}  // namespace
