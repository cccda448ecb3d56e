#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/binary_fields.h"
#include "base/byte_reader.h"
#include "base/field_error.h"
#include "drawing_fixtures.h"
#include "formats/embroidery/dxf_lines.h"
#include "formats/embroidery/dxf_reader.h"
#include "formats/pattern_file.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "model/record_limits.h"
#include "move_file_fixtures.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

class DxfReader : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    MainState().CurrentPatternPath.clear();
    Setting().RdUntDXF = 0;
    // The tables the program loads at start-up, from the build's Floss folder.
    MainState().FlossFolder = (ProgramFolder() / "Floss").string();
    LoadAciColourTable();
    LoadFlossBrands();
  }
  void TearDown() override {
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    Setting().RdUntDXF = 0;
  }
  bool Read(const std::string& text) {
    // A fresh model: the reset does nothing in scan-only mode.
    pattern_ = PatternModel();
    ResetPattern(pattern_);
    return ReadPatternBytes(pattern_, text, ReadDxfContent);
  }
  static std::string Fixture(int index) { return DrawingFixtures()[static_cast<std::size_t>(index)].Text; }
  // One line from (1,1) to (2,3): the design is the scale wide.
  static std::string UnitLine(std::string_view header) {
    return std::string(header) + DxfSection("ENTITIES", DxfLine("0", {1, 1}, {2, 3})) + kDxfEnd;
  }
  PatternModel pattern_;
};

TEST(DxfLines, SplitAsTheTextLineReaderDoes) {
  const std::string long_line(300, 'x');
  const std::string cases[] = {
      "0\nLINE\n",  "0\r\nLINE\r\n", " 10\r\n1.5",         "a\rb\n\n\nc",
      long_line,       long_line + "\n",   std::string(255, 'y') + "\nz", std::string(256, 'y') + "\nz",
      "  pad  \n  end  ", std::string("nul\0\0\n\0x", 8), "caf\xE9\n\xE9t\xE9",
  };
  for (const std::string& text : cases) {
    ByteReader reference(text);
    DxfLineScanner scanner(text);
    std::string buffer;
    while (!reference.AtEnd()) {
      ASSERT_FALSE(scanner.AtEnd()) << text;
      EXPECT_EQ(scanner.Next(buffer), ReadTextLine(reference)) << text;
    }
    EXPECT_TRUE(scanner.AtEnd()) << text;
    EXPECT_THROW(scanner.Next(buffer), FieldError);
  }
}

TEST_F(DxfReader, ReadsLayersLinesAndClosedFigures) {
  ASSERT_TRUE(Read(Fixture(0)));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 18);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 12);
  // In 0.1 mm, grouped by layer: DMC-310 has the two joining lines (a jump
  // and two stitches) and the closed POLYLINE (10,2) (12,2) (12,0) back to
  // (10,2); MAD-1147 the closed LWPOLYLINE (6,6) (9,6) (9,8) back to (6,6).
  // The block's line is not drawn, the circle adds nothing. x 10..120,
  // y 0..80, Y flipped.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 140, 2, 1},
                                                          {80, 140, 2, 0},
                                                          {80, 80, 2, 0},
                                                          {180, 120, 2, 1},
                                                          {220, 120, 2, 0},
                                                          {220, 160, 2, 0},
                                                          {180, 120, 2, 0},
                                                          {100, 40, 3, 1},
                                                          {160, 40, 3, 0},
                                                          {160, 0, 3, 0},
                                                          {100, 40, 3, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 3);
  EXPECT_EQ(pattern_.PatternWidth, 110);
  EXPECT_EQ(pattern_.PatternHeight, 80);
  ASSERT_EQ(pattern_.ColorCount, 3);
  const FlossTableState& tables = FlossTables();
  // Layer "0" is black; the list of brands lacks ACA.
  const PaletteEntry& zero = pattern_.Palette[1];
  EXPECT_EQ(zero.BrandCode[0], "CUS");
  EXPECT_EQ(zero.FlossNumber[0], "0");
  EXPECT_EQ(zero.Rgb[0], 0);
  EXPECT_EQ(zero.BrandName[0], GetText(text_key::kUnknownBrand));
  EXPECT_EQ(zero.MakerBrandId, 253);
  // A thread layer keeps colour 7 and becomes its brand and number.
  const PaletteEntry& dmc = pattern_.Palette[2];
  EXPECT_EQ(dmc.BrandCode[0], "DMC");
  EXPECT_EQ(dmc.FlossNumber[0], "310");
  EXPECT_EQ(dmc.Rgb[0], tables.AciColourTable[7]);
  EXPECT_NE(dmc.Rgb[0], 0);
  EXPECT_EQ(dmc.LineDescription[0], "DMC Stranded Cotton");
  EXPECT_EQ(dmc.BrandName[0], "DMC");
  EXPECT_EQ(dmc.MakerBrandId, 0);
  EXPECT_EQ(dmc.CraftProductId, 1);
  const PaletteEntry& madeira = pattern_.Palette[3];
  EXPECT_EQ(madeira.BrandCode[0], "MAD");
  EXPECT_EQ(madeira.FlossNumber[0], "1147");
  EXPECT_EQ(madeira.Rgb[0], tables.AciColourTable[5]);
  // One symbol for every colour.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(pattern_.Palette[static_cast<std::size_t>(i)].SymbolCode, 35) << i;
    EXPECT_EQ(pattern_.Palette[static_cast<std::size_t>(i)].SymbolFont, "Arial") << i;
  }
}

TEST_F(DxfReader, LayerColours) {
  const std::string text = DxfLayers({{"DMC-310", 7}, {"Outline", 7}, {"Red", 1}, {"Off", -3}, {"Big", 300}}) +
                           DxfSection("ENTITIES", DxfLine("Outline", {1, 1}, {2, 3})) + kDxfEnd;
  ASSERT_TRUE(Read(text));
  ASSERT_EQ(pattern_.ColorCount, 5);
  const FlossTableState& tables = FlossTables();
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], tables.AciColourTable[7]);
  // Colour 7 on a layer that names no thread is black.
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0);
  EXPECT_EQ(pattern_.Palette[2].BrandCode[0], "CUS");
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[0], "Outline");
  EXPECT_EQ(pattern_.Palette[3].Rgb[0], tables.AciColourTable[1]);
  // Indexes outside 1..255 read as 1.
  EXPECT_EQ(pattern_.Palette[4].Rgb[0], tables.AciColourTable[1]);
  EXPECT_EQ(pattern_.Palette[5].Rgb[0], tables.AciColourTable[1]);
}

TEST_F(DxfReader, UnitsFromTheHeaderOrTheSetting) {
  struct Case {
    int units;  // 0: no $LUNITS
    int setting;
    int scale;
  };
  const Case cases[] = {{4, 0, 254}, {4, 2, 10}, {4, 3, 254}, {3, 0, 254}, {2, 0, 10}, {2, 1, 10}, {1, 0, 10},
                        {5, 1, 10},  {6, 0, 10}, {6, 1, 254}, {0, 0, 10},  {0, 1, 254}};
  for (const Case& c : cases) {
    Setting().RdUntDXF = static_cast<std::int16_t>(c.setting);
    ASSERT_TRUE(Read(UnitLine(DxfHeader("AC1009", {0, 0}, {2, 2}, c.units)))) << c.units << " " << c.setting;
    EXPECT_EQ(pattern_.PatternWidth, c.scale) << c.units << " " << c.setting;
    EXPECT_EQ(pattern_.PatternHeight, 2 * c.scale) << c.units << " " << c.setting;
  }
}

TEST_F(DxfReader, WithoutAHeaderTheSettingChoosesTheUnits) {
  ASSERT_TRUE(Read(UnitLine("")));
  EXPECT_EQ(pattern_.PatternWidth, 10);
  Setting().RdUntDXF = 1;
  ASSERT_TRUE(Read(UnitLine("")));
  EXPECT_EQ(pattern_.PatternWidth, 254);
  // The comment of one drawing program means inches wherever it stands.
  Setting().RdUntDXF = 0;
  ASSERT_TRUE(Read(UnitLine(DxfPairs({{999, "DXF created by QBOT Designer"}}))));
  EXPECT_EQ(pattern_.PatternWidth, 254);
  ASSERT_TRUE(Read(UnitLine(DxfHeader("AC1009", {0, 0}, {2, 2}, 4) + DxfPairs({{999, "DXF created by other"}}))));
  EXPECT_EQ(pattern_.PatternWidth, 254);
}

TEST_F(DxfReader, JoiningAndSeparateLines) {
  ASSERT_TRUE(Read(DxfSection("ENTITIES", DxfLine("0", {1, 1}, {3, 1}) + DxfLine("0", {3, 1}, {3, 2})) + kDxfEnd));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 20, 1, 1}, {40, 20, 1, 0}, {40, 0, 1, 0}}));
  ASSERT_TRUE(Read(DxfSection("ENTITIES", DxfLine("0", {1, 1}, {3, 1}) + DxfLine("0", {3, 2}, {1, 2})) + kDxfEnd));
  EXPECT_EQ(MovePoints(pattern_),
            (std::vector<MovePoint>{{0, 20, 1, 1}, {40, 20, 1, 0}, {40, 0, 1, 1}, {0, 0, 1, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 2);
}

// Before the first point there is no last point: an L of two joining lines
// keeps its first start, whether the drawing starts at its origin or not.
TEST_F(DxfReader, TheFirstLineKeepsItsStartAtTheOrigin) {
  for (const double x0 : {0.0, 1.0, -1.0}) {
    SCOPED_TRACE(x0);
    const std::string l = DxfLine("0", {x0, 0}, {x0 + 10, 0}) + DxfLine("0", {x0 + 10, 0}, {x0 + 10, 10});
    ASSERT_TRUE(Read(DxfSection("ENTITIES", l) + kDxfEnd));
    EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 200, 1, 1}, {200, 200, 1, 0}, {200, 0, 1, 0}}));
    EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
    EXPECT_EQ(pattern_.PatternWidth, 100);
    EXPECT_EQ(pattern_.PatternHeight, 100);
  }
}

TEST_F(DxfReader, ClosedAndOpenFigures) {
  const std::vector<DxfPoint> triangle = {{1, 1}, {4, 1}, {4, 3}};
  const std::vector<MovePoint> closed = {{0, 40, 1, 1}, {60, 40, 1, 0}, {60, 0, 1, 0}, {0, 40, 1, 0}};
  ASSERT_TRUE(Read(DxfSection("ENTITIES", DxfLwPolyline("0", true, triangle)) + kDxfEnd));
  EXPECT_EQ(MovePoints(pattern_), closed);
  ASSERT_TRUE(Read(DxfSection("ENTITIES", DxfPolyline("0", true, triangle)) + kDxfEnd));
  EXPECT_EQ(MovePoints(pattern_), closed);
  ASSERT_TRUE(Read(DxfSection("ENTITIES", DxfPolyline("0", false, triangle)) + kDxfEnd));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>(closed.begin(), closed.end() - 1)));
  // A figure that starts where the last line ended goes on with a stitch.
  ASSERT_TRUE(Read(DxfSection("ENTITIES", DxfLine("0", {2, 3}, {1, 1}) + DxfLwPolyline("0", false, triangle)) +
                   kDxfEnd));
  EXPECT_EQ(MovePoints(pattern_),
            (std::vector<MovePoint>{{20, 0, 1, 1}, {0, 40, 1, 0}, {0, 40, 1, 0}, {60, 40, 1, 0}, {60, 0, 1, 0}}));
}

TEST_F(DxfReader, VersionTexts) {
  const std::pair<const char*, float> cases[] = {{"AC1006", 10},   {"AC1009", 12},   {"AC1012", 13},
                                                 {"AC1014", 14},   {"AC1015", 2000}, {"AC1018", 2004},
                                                 {"AC1021", 2007}, {"AC1027", 10}};
  for (const auto& [text, version] : cases) {
    ASSERT_TRUE(Read(UnitLine(DxfHeader(text, {0, 0}, {1, 1})))) << text;
    EXPECT_EQ(pattern_.FileVersionReal, version) << text;
    EXPECT_EQ(pattern_.FileVersionText, std::string(text) == "AC1027" ? "?" : "") << text;
  }
}

TEST_F(DxfReader, ScanOnlyStopsAfterTheVersionAndSizeOnlyAfterTheHeader) {
  const std::string header = DxfHeader("AC1009", {0, -49.3}, {49.9, 0});
  const std::string broken = header + "not a group code\n";
  MainState().ScanOnlyMode = true;
  ASSERT_TRUE(Read(broken));
  EXPECT_EQ(pattern_.FileVersionReal, 12);
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
  ASSERT_TRUE(Read(DxfPairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}}) + "x\n"));
  EXPECT_EQ(pattern_.FileVersionReal, 2000);
  // Without the version a scan reads on.
  EXPECT_FALSE(Read("x\n"));
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = true;
  // The extents are taken as they are, not rounded to whole units first.
  ASSERT_TRUE(Read(broken));
  EXPECT_EQ(pattern_.PatternWidth, 499);
  EXPECT_EQ(pattern_.PatternHeight, 493);
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
  EXPECT_FALSE(Read(DxfSection("HEADER", DxfPairs({{9, "$EXTMIN"}, {10, "0"}, {20, "0"}})) + kDxfEnd));
}

TEST_F(DxfReader, ExtentsNotSetAreMeasuredByTheEntities) {
  // As drawing programs leave them until they measure the drawing ("not
  // computed"), and headers without one or both of them.
  const std::string not_computed = DxfPairs({{9, "$EXTMIN"}, {10, "1e+20"}, {20, "1e+20"}, {30, "1e+20"},
                                             {9, "$EXTMAX"}, {10, "-1e+20"}, {20, "-1e+20"}, {30, "-1e+20"}});
  const std::string inches = DxfPairs({{9, "$LUNITS"}, {70, "4"}});
  const std::string headers[] = {
      not_computed,
      DxfPairs({{9, "$EXTMIN"}, {10, "0"}, {20, "9"}, {9, "$EXTMAX"}, {10, "9"}, {20, "0"}}),  // Y backwards
      DxfPairs({{9, "$EXTMIN"}, {10, "0"}, {20, "0"}}),
      DxfPairs({{9, "$EXTMAX"}, {10, "5"}, {20, "5"}}),
      DxfPairs({{9, "$ACADVER"}, {1, "AC1009"}}),
  };
  for (const std::string& header : headers) {
    // A line one inch across and two high, in inches as the header says.
    const std::string text = UnitLine(DxfSection("HEADER", header + inches));
    ASSERT_TRUE(Read(text)) << header;
    EXPECT_EQ(pattern_.PatternWidth, 254) << header;
    EXPECT_EQ(pattern_.PatternHeight, 508) << header;
    EXPECT_EQ(pattern_.ReadScale, 1) << header;
    // A read for the size alone reads the entities for it.
    MainState().SizeOnlyMode = true;
    EXPECT_TRUE(Read(text)) << header;
    EXPECT_EQ(pattern_.PatternWidth, 254) << header;
    EXPECT_EQ(pattern_.PatternHeight, 508) << header;
    MainState().SizeOnlyMode = false;
  }
  // So measured, a drawing larger than a design may be is larger than the
  // program reads, as one without a header is; it is not drawn smaller.
  const std::string line = DxfSection("ENTITIES", DxfLine("0", {1, 1}, {131, 2})) + kDxfEnd;
  EXPECT_FALSE(Read(DxfSection("HEADER", not_computed + inches) + line));
  EXPECT_EQ(pattern_.ReadLimitMet, ReadLimit::kDesignSide);
  EXPECT_TRUE(Read(DxfHeader("AC1009", {1, 1}, {131, 2}, 4) + line));
  EXPECT_LT(pattern_.ReadScale, 1);
}

TEST_F(DxfReader, AHeaderTooWideForSixteenBitsLowersTheScale) {
  // 200 inches: 50,800 units, lowered by 0.9 at a time until they fit.
  float scale = 254;
  while (std::floor(200.0 * scale + 0.5) > 32767) scale = static_cast<float>(static_cast<double>(scale) * 0.9);
  const std::string text =
      DxfHeader("AC1009", {0, 0}, {200, 1}, 4) + DxfSection("ENTITIES", DxfLine("0", {0, 1}, {100, 0})) + kDxfEnd;
  MainState().SizeOnlyMode = true;
  ASSERT_TRUE(Read(text));
  EXPECT_EQ(pattern_.PatternWidth, std::floor(200.0 * scale + 0.5));
  EXPECT_LT(scale, 254 * 0.9 * 0.9 * 0.9 * 0.9);
  // The lowered scale applies to the coordinates, and the model keeps the
  // share of its size the drawing was read at.
  MainState().SizeOnlyMode = false;
  ASSERT_TRUE(Read(text));
  EXPECT_EQ(pattern_.PatternWidth, std::floor(100.0 * scale + 0.5));
  EXPECT_FLOAT_EQ(pattern_.ReadScale, scale / 254);
}

TEST_F(DxfReader, ADrawingUpToTheLargestSizeIsReadAtItsSize) {
  // Extents rounded to whole millimetres would make 3,276.7 mm 3,277 and
  // lower the scale; the largest size and the sizes just under it are read
  // as they are, wherever the drawing lies.
  for (const double width : {3276.7, 3276.65, 3276.5, 3276.0, 2700.0}) {
    // Off the origin, where the pen rests before the first point.
    for (const double x0 : {0.3, 0.25, -1000.4, 3500.0}) {
      // In tenths as the file prints the two ends, rounded as the reader does.
      auto tenths = [](double mm) { return std::floor(10 * std::stod(std::to_string(mm)) + 0.5); };
      const std::string text = DxfHeader("AC1009", {x0, 1}, {x0 + width, 246}, 2) +
                               DxfSection("ENTITIES", DxfLine("0", {x0, 1}, {x0 + width, 246})) + kDxfEnd;
      ASSERT_TRUE(Read(text)) << width << " " << x0;
      EXPECT_EQ(pattern_.PatternWidth, tenths(x0 + width) - tenths(x0))
          << width << " " << x0;
      EXPECT_EQ(pattern_.PatternHeight, 2450) << width << " " << x0;
      EXPECT_EQ(pattern_.ReadScale, 1) << width << " " << x0;
    }
  }
  // Past the largest size the scale falls; past 16 bits of drawing units
  // the drawing is larger than the program reads, and that is the limit it
  // met, whatever its units.
  const std::string wide =
      DxfHeader("AC1009", {0, 0}, {30000, 245}, 2) + DxfSection("ENTITIES", DxfLine("0", {1, 1}, {30000, 245})) + kDxfEnd;
  ASSERT_TRUE(Read(wide));
  EXPECT_LT(pattern_.ReadScale, 0.11f);
  EXPECT_NEAR(pattern_.PatternWidth, 299990 * pattern_.ReadScale, 1);
  for (const int units : {1, 4}) {
    EXPECT_FALSE(Read(DxfHeader("AC1009", {0, 0}, {40000, 245}, units) + kDxfEnd)) << units;
    EXPECT_EQ(pattern_.ReadLimitMet, ReadLimit::kDrawingUnits) << units;
  }
  EXPECT_FALSE(Read(DxfHeader("AC1009", {-20000, 0}, {1, 32768}, 1) + kDxfEnd));
  EXPECT_EQ(pattern_.ReadLimitMet, ReadLimit::kDrawingUnits);
}

TEST_F(DxfReader, OnlyTheEntitiesSectionIsDrawn) {
  const std::string block = DxfSection("BLOCKS", DxfPairs({{0, "BLOCK"}, {8, "0"}, {2, "ALL"}}) +
                                                     DxfLine("0", {9, 9}, {8, 8}) +
                                                     DxfLwPolyline("0", true, {{7, 7}, {8, 7}, {8, 8}}) +
                                                     DxfPolyline("0", false, {{7, 7}, {8, 8}}) +
                                                     DxfPairs({{0, "ENDBLK"}}));
  ASSERT_TRUE(Read(block + DxfSection("ENTITIES", DxfLine("0", {1, 1}, {3, 1}) + DxfLine("0", {3, 1}, {3, 2})) +
                   kDxfEnd));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 20, 1, 1}, {40, 20, 1, 0}, {40, 0, 1, 0}}));
}

TEST_F(DxfReader, OtherEntitiesEndTheLineBeforeThem) {
  const std::string circle = DxfPairs({{0, "CIRCLE"}, {8, "0"}, {10, "9"}, {20, "9"}, {40, "1"}});
  const std::string text = DxfPairs({{0, "TEXT"}, {8, "0"}, {10, "7"}, {20, "7"}, {11, "8"}, {21, "8"}, {1, "A"}});
  const std::string insert = DxfPairs({{0, "INSERT"}, {8, "0"}, {2, "ALL"}, {10, "6"}, {20, "6"}});
  for (const std::string& other : {circle, text, insert}) {
    ASSERT_TRUE(Read(DxfSection("ENTITIES", DxfLine("0", {1, 1}, {3, 1}) + other + DxfLine("0", {3, 1}, {3, 2})) +
                     kDxfEnd));
    EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 20, 1, 1}, {40, 20, 1, 0}, {40, 0, 1, 0}}));
  }
}

TEST_F(DxfReader, PointsBeforeAnyKnownLayerKeepAColour) {
  // No layer table: the first point makes the colour of layer "0".
  ASSERT_TRUE(Read(DxfSection("ENTITIES", DxfLine("Ghost", {1, 1}, {3, 1}) + DxfLine("0", {3, 1}, {3, 2})) +
                   kDxfEnd));
  ASSERT_EQ(pattern_.ColorCount, 1);
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "0");
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3);
  // With a layer "0" in the table they join it; without, they get it
  // beside the listed layers.
  ASSERT_TRUE(Read(DxfLayers({{"Red", 1}, {"0", 7}}) +
                   DxfSection("ENTITIES", DxfLine("Ghost", {1, 1}, {3, 1}) + DxfLine("Red", {3, 1}, {3, 2})) +
                   kDxfEnd));
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{40, 0, 1, 0}, {0, 20, 2, 1}, {40, 20, 2, 0}}));
  ASSERT_TRUE(Read(DxfLayers({{"Red", 1}}) +
                   DxfSection("ENTITIES", DxfLine("Ghost", {1, 1}, {3, 1}) + DxfLine("Red", {3, 1}, {3, 2})) +
                   kDxfEnd));
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[0], "0");
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{40, 0, 1, 0}, {0, 20, 2, 1}, {40, 20, 2, 0}}));
  // After a known layer, an unknown one takes the colour before it.
  ASSERT_TRUE(Read(DxfLayers({{"Red", 1}, {"Blue", 5}}) +
                   DxfSection("ENTITIES", DxfLine("Blue", {1, 1}, {3, 1}) + DxfLine("Ghost", {3, 1}, {3, 2})) +
                   kDxfEnd));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 20, 2, 1}, {40, 20, 2, 0}, {40, 0, 2, 0}}));
}

TEST_F(DxfReader, TruncatedFiles) {
  const std::string whole = Fixture(0);
  ASSERT_TRUE(Read(whole));
  const std::vector<MovePoint> expected = MovePoints(pattern_);
  // Without its end marker the drawing still reads to the end of the file.
  ASSERT_TRUE(Read(whole.substr(0, whole.size() - kDxfEnd.size())));
  EXPECT_EQ(MovePoints(pattern_), expected);
  // A header begun and not ended fails; every other cut reads or fails
  // without harm.
  const std::size_t header_start = whole.find("HEADER") + 6;
  const std::size_t header_end = whole.find("ENDSEC") + 6;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const bool read = Read(whole.substr(0, size));
    if (size >= header_start && size < header_end) {
      EXPECT_FALSE(read) << size;
    }
  }
}

TEST_F(DxfReader, DamagedFilesFail) {
  std::vector<std::pair<std::string, int>> layers;
  for (int i = 0; i < 256; ++i) layers.emplace_back("L" + std::to_string(i), 1);
  const std::pair<const char*, std::string> cases[] = {
      {"group code not a number", DxfPairs({{0, "SECTION"}}) + "2x\nENTITIES\n" + kDxfEnd},
      {"group code beyond 16 bits", "40000\nx\n" + kDxfEnd},
      {"value missing", "0\nSECTION\n2\n"},
      {"more than 255 layers", DxfLayers(layers) + kDxfEnd},
      {"coordinate beyond 16 bits", DxfSection("ENTITIES", DxfLine("0", {1, 1}, {4000, 1})) + kDxfEnd},
      {"header wider than 16 bits", DxfHeader("AC1009", {-20000, 0}, {20000, 1}) + kDxfEnd},
      {"header extent beyond 32 bits",
       DxfSection("HEADER", DxfPairs({{9, "$EXTMIN"}, {10, "-1e53"}, {20, "0"}, {9, "$EXTMAX"}, {10, "1e53"},
                                      {20, "1"}})) + kDxfEnd},
  };
  for (const auto& [name, text] : cases) EXPECT_FALSE(Read(text)) << name;
  EXPECT_TRUE(Read(DxfSection("ENTITIES", DxfLine("0", {1, 1}, {3000, 1})) + kDxfEnd));
}

}  // namespace
