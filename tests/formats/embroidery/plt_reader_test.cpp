/*
 * Runs plotter command text through ReadPltContent in memory and checks the embroidery pattern
 * that comes out. Semicolons end the commands; moves with the pen up become jumps, moves with it
 * down become stitches, and pens become palette entries. File coordinates are quarters of 0.1 mm.
 * The expected points are in half units of 0.1 mm, measured from the left edge and with Y flipped.
 * Reader modes sit in the shared MainState, so the fixture resets them around each test and gives
 * each read a fresh model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing_fixtures.h"
#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/plt_reader.h"
#include "formats/pattern_file.h"
#include "model/main_state.h"
#include "move_file_fixtures.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

class PltReader : public ::testing::Test {
 protected:
  // The modes outlive a test because MainState is shared. The accept-any-file test ends with
  // SizeOnlyMode set, and a later full read would then store no points, so TearDown runs this
  // again.
  void SetUp() override {
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    MainState().CurrentPatternPath.clear();
  }
  void TearDown() override { SetUp(); }
  bool Read(const std::string& text) {
    // A fresh model: the reset does nothing in scan-only mode.
    pattern_ = PatternModel();
    ResetPattern(pattern_);
    return ReadPatternBytes(pattern_, text, ReadPltContent);
  }
  // Keeps what was stored before a refusal, which lets tests count points after Read returned
  // false.
  PatternModel pattern_;
};

// Line breaks vanish, as do blanks at the ends and after a comma. Another blank turns into a
// comma, except that the blank after PA goes when the command itself begins with PA: PA 3,4 loses
// it as a second pair, but the PA in PD PA 4,8 gets a comma.
TEST(PltCommands, Cleaning) {
  const std::pair<const char*, const char*> cases[] = {
      {"\r\nPD40,0", "PD40,0"},     {"PD\r40,\n0", "PD40,0"},   {"  PU 40, 0  ", "PU,40,0"},
      {"PA 4,8", "PA4,8"},          {"PD 4,8", "PD,4,8"},       {"PU40,0 80,0", "PU40,0,80,0"},
      {"PD PA 4,8", "PD,PA,4,8"},   {"PA 1,2 PA 3,4", "PA1,2,PA3,4"}, {"LBtext here", "LBtext,here"},
  };
  for (const auto& [command, cleaned] : cases) EXPECT_EQ(CleanPltCommand(command), cleaned) << command;
}

// The jump stands at 400 / 4 = 100. 402 gives 100.5, which rounds to the even 100, so the width is
// 0; 406 gives 101.5, rounds to 102 and makes it 2. Negative halves follow the same rule: -6 is
// -1.5, becomes -2 and gives 102.
TEST_F(PltReader, CoordinatesAreQuartersRoundedHalvesToEven) {
  // Each pair after a jump to (400, 400) plotter units: the design's width
  // is the distance in 0.1 mm.
  const std::pair<const char*, int> cases[] = {
      {"401", 0},  {"402", 0},  {"403", 1},   {"406", 2},   {"410", 2},  {"398", 0}, {"394", 2},
      {"390", 2},  {"+410", 2}, {"410.0", 2}, {"4.1e2", 2}, {"409.9", 2}, {"0", 100},  {"-2", 100},
      {"-6", 102}, {"-10", 102}, {"-1", 100},
  };
  for (const auto& [x, width] : cases) {
    ASSERT_TRUE(Read(std::string("IN;PU400,400;PD") + x + ",440;")) << x;
    // A design with no extent is reported as one unit wide, so an expected distance of 0 is raised
    // to 1.
    EXPECT_EQ(pattern_.PatternWidth, std::max(width, 1)) << x;
  }
}

TEST_F(PltReader, ReadsPensMovesAndArcs) {
  ASSERT_TRUE(Read(DrawingFixtures()[2].Text));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 16);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  ASSERT_EQ(pattern_.ColorCount, 2);
  // Pen 1's runs come first, pen 2's after them.
  std::vector<int> colours;
  for (const PointStitch& s : pattern_.EmbroideryStitches) colours.push_back(s.ColorIndex);
  EXPECT_TRUE(std::is_sorted(colours.begin(), colours.end()));
  EXPECT_EQ(std::count(colours.begin(), colours.end(), 2), 2);
  // Entry i is a custom thread numbered by its palette position, with symbol 32 + i. Its colour is
  // at i - 1 because the default cycle counts from zero.
  for (int i = 1; i <= 2; ++i) {
    const PaletteEntry& entry = pattern_.Palette[static_cast<std::size_t>(i)];
    EXPECT_EQ(entry.BrandCode[0], "CUS");
    EXPECT_EQ(entry.FlossNumber[0], std::to_string(i));
    EXPECT_EQ(entry.BrandName[0], GetText(text_key::kUnknownBrand));
    EXPECT_EQ(entry.LineDescription[0], entry.BrandName[0]);
    EXPECT_EQ(entry.MakerBrandId, 253);
    EXPECT_EQ(entry.SymbolCode, 32 + i);
    EXPECT_EQ(entry.Rgb[0], kDefaultThreadCycle[static_cast<std::size_t>(i - 1)]);
  }
}

// The pen starts at the origin, so PU0,0 moves nothing and stores no jump. PD40,0 then leaves a
// single stitch, too little for a design, though the point stays in the model.
TEST_F(PltReader, APenUpAtTheStartLeavesOnePointAndIsRefused) {
  EXPECT_FALSE(Read("IN;SP1;PU0,0;PD40,0;PU;"));
  ASSERT_EQ(pattern_.EmbroideryStitchCount(), 1);
  EXPECT_EQ(pattern_.EmbroideryStitches[1].Style, 0);
  EXPECT_FALSE(Read("IN;SP1;"));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
}

TEST_F(PltReader, BlanksInCommands) {
  // A blank after PD makes an empty first value: (0, 1), then a lone 8.
  EXPECT_FALSE(Read("IN;PD 4,8;PD40,40;"));
  // Reading stops at the unpaired 8, so PD40,40 adds no second point.
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 1);
  // After PA the blank goes: PA4,8, moving with the pen still up.
  ASSERT_TRUE(Read("IN;PA 4,8;PD8,8,8,12;"));
  // In 0.1 mm the points are (1,2), (2,2) and (2,3). X is taken from the smallest, 1, and Y from
  // the largest, 3, then both are doubled: (1,2) becomes (0,2).
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 2, 1, 1}, {2, 2, 1, 0}, {2, 0, 1, 0}}));
  // Pairs parted by a blank are two pairs.
  ASSERT_TRUE(Read("IN;PU40,0 80,0;PD80,40;"));
  // Both pairs of one PU are stored as jumps; they are not merged into one.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 20, 1, 1}, {20, 20, 1, 1}, {20, 0, 1, 0}}));
  // PD followed by PA and its pairs is PD with those pairs.
  ASSERT_TRUE(Read("IN;PU40,0;PDPA80,0,80,40;"));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 20, 1, 1}, {20, 20, 1, 0}, {20, 0, 1, 0}}));
}

TEST_F(PltReader, PensBecomeColoursInTheOrderFirstSelected) {
  ASSERT_TRUE(Read("IN;SP1;PU40,40;PD80,40;SP2;PU40,80;PD80,80;SP1;PU40,120;PD80,120;"));
  ASSERT_EQ(pattern_.ColorCount, 2);
  // Pen 1's second run is placed ahead of pen 2's, so the sewing order differs from the file
  // order. The heights 10, 20 and 30 become 40, 20 and 0 by the flip.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 40, 1, 1},
                                                          {20, 40, 1, 0},
                                                          {0, 0, 1, 1},
                                                          {20, 0, 1, 0},
                                                          {0, 20, 2, 1},
                                                          {20, 20, 2, 0}}));
  // Pen 0 and a negative pen mean pen 1; a bare SP changes nothing.
  for (const char* select : {"SP0", "SP-3", "SP"}) {
    ASSERT_TRUE(Read(std::string("IN;SP2;PU40,40;PD80,40;") + select + ";PD80,80;")) << select;
    // Pen 1 owns colour 1 from the start, even when the file selects pen 2 first. That is why a
    // bare SP still gives two colours while no point has colour 1.
    EXPECT_EQ(pattern_.ColorCount, 2) << select;
    const auto first_pen = std::count_if(pattern_.EmbroideryStitches.begin(), pattern_.EmbroideryStitches.end(),
                                         [](const PointStitch& s) { return s.ColorIndex == 1; });
    EXPECT_EQ(first_pen, std::string(select) == "SP" ? 0 : 1) << select;
  }
}

// The arc is cut into ten equal steps, here 9 degrees each. The radius is 400 / 4 = 100, so the
// second point is (98.8, 15.6), rounded to (99, 16), and is listed as (198, 168) after the flip
// and doubling.
TEST_F(PltReader, AnArcIsElevenPoints) {
  const std::vector<MovePoint> arc = {{200, 200, 1, 0}, {198, 168, 1, 0}, {190, 138, 1, 0}, {178, 110, 1, 0},
                                      {162, 82, 1, 0},  {142, 58, 1, 0},  {118, 38, 1, 0},  {90, 22, 1, 0},
                                      {62, 10, 1, 0},   {32, 2, 1, 0},    {0, 0, 1, 0}};
  // The pen was down before: the arc's first point is the pen's point.
  ASSERT_TRUE(Read("IN;PU0,0;PD400,0;PD;AA0,0,90;"));
  EXPECT_EQ(MovePoints(pattern_), arc);
  // The pen just went down: the first point is stored again.
  ASSERT_TRUE(Read("IN;PU0,0;PD400,0;AA0,0,90;"));
  std::vector<MovePoint> again = arc;
  again.insert(again.begin(), arc.front());
  EXPECT_EQ(MovePoints(pattern_), again);
  // The same arc around a centre relative to the pen.
  ASSERT_TRUE(Read("IN;PU0,0;PD400,0;PD;AR-400,0,90;"));
  // The centre is the pen position plus the offset: (400,0) + (-400,0) is the origin again.
  EXPECT_EQ(MovePoints(pattern_), arc);
}

TEST_F(PltReader, LabelTerminatorSeparatesCommands) {
  // The PU80,80 inside the label must not move the pen; the PU40,40 after the terminator must.
  ASSERT_TRUE(Read("IN;SP1;LBlabel PU80,80\x03PU40,40;PD80,40;"));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 0, 1, 1}, {20, 0, 1, 0}}));
  // Without it the label swallows what follows up to the next ";".
  ASSERT_TRUE(Read("IN;SP1;WD label\r\nPU40,40;PD80,40;PD80,80;"));
  // The swallowed PU40,40 would have added a jump and made three points.
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
}

TEST_F(PltReader, TextAfterTheLastSeparatorIsNoCommand) {
  ASSERT_TRUE(Read("IN;PU40,40;PD80,40;PD80,80"));
  // The points are the jump and the first stitch; the last PD lacks its semicolon and is dropped.
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
}

TEST_F(PltReader, LineFeedsAloneBreakLinesToo) {
  ASSERT_TRUE(Read("IN;\nSP1;\nPU40,40;\nPD80,40;\nPD80,80;\n"));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 20, 1, 1}, {20, 20, 1, 0}, {20, 0, 1, 0}}));
}

// Neither mode parses the commands: the second text is refused in a full read for its unpaired
// value, yet passes here. The format variant is set all the same.
TEST_F(PltReader, AnyFileIsAcceptedInScanOnlyAndSizeOnly) {
  for (bool scan : {true, false}) {
    MainState().ScanOnlyMode = scan;
    MainState().SizeOnlyMode = !scan;
    for (const char* text : {"x", "IN;PD 4,8;"}) {
      EXPECT_TRUE(Read(text)) << text;
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
      EXPECT_EQ(pattern_.LoadedFormatVariant, 16);
    }
  }
}

TEST_F(PltReader, TruncatedFiles) {
  const std::string whole = DrawingFixtures()[2].Text;
  ASSERT_TRUE(Read(whole));
  const int points = pattern_.EmbroideryStitchCount();
  // A cut loses the command it falls in and those after it.
  int last = 0;
  for (std::size_t size = 1; size <= whole.size(); ++size) {
    // The result is ignored because short prefixes are refused. The point count is valid even
    // then, and it must not fall as the text grows.
    Read(whole.substr(0, size));
    EXPECT_GE(pattern_.EmbroideryStitchCount(), last) << size;
    last = pattern_.EmbroideryStitchCount();
  }
  EXPECT_EQ(last, points);
}

// The limits are those of signed 16-bit numbers after the division by four: 200000 / 4 = 50000 is
// above 32767. The half circle around x 100000 ends near 199920, which is 49980.
TEST_F(PltReader, DamagedFilesFail) {
  std::string pens = "IN;PU40,40;PD80,40;";
  // With pen 1 in place from the start, SP2 to SP256 bring the total to 256.
  for (int i = 2; i <= 256; ++i) pens += "SP" + std::to_string(i) + ";";
  const std::pair<const char*, std::string> cases[] = {
      {"a value without its pair", "IN;PU40,40;PD80,40,80;"},
      {"more than 255 pens", pens},
      {"coordinate beyond 16 bits", "IN;PU40,40;PD200000,40;"},
      {"pen beyond 16 bits", "IN;PU40,40;PD80,40;SP40000;"},
      {"arc beyond 16 bits", "IN;PU40,40;PD80,40;AA100000,0,180;"},
  };
  for (const auto& [name, text] : cases) EXPECT_FALSE(Read(text)) << name;
  // Values at the edge are still read: 131068 / 4 is exactly 32767.
  EXPECT_TRUE(Read("IN;PU40,40;PD80,40;SP255;PD131068,40;"));
}

}  // namespace
