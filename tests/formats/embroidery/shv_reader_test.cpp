#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/machine_thread_charts.h"
#include "formats/embroidery/shv_reader.h"
#include "formats/pattern_file.h"
#include "model/color.h"
#include "model/main_state.h"
#include "move_file_fixtures.h"
#include "move_reader_test_fixture.h"

namespace {

class ShvReader : public MoveReaderTest {
 protected:
  ShvReader() : MoveReaderTest(ReadShvContent) {}
  static std::string Fixture() { return MoveFileFixtures()[5].Bytes; }
};

TEST_F(ShvReader, ReadsColoursFromTheChartAndSwitchesThemOnLongMoves) {
  // Entry 14 lies outside the Husqvarna threads; the Brother chart of an
  // earlier read must not show through it.
  FillBrotherChart(0);
  ASSERT_TRUE(Read(Fixture()));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 20);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  // Colours begin at (0,0), (30,40) and (50,0). The long move from (0,0)
  // starts colour 1; the stitches through (30,40) and onto (50,0) change
  // nothing; the long moves leaving (30,40) and (50,0) start colours 2 and
  // 3. x 10..50, y 0..40, Y down.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 20, 1, 1},
                                                          {40, 20, 1, 0},
                                                          {40, 80, 1, 0},
                                                          {80, 0, 2, 0},
                                                          {70, 0, 3, 1},
                                                          {70, 10, 3, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 2);
  EXPECT_EQ(pattern_.PatternWidth, 40);
  EXPECT_EQ(pattern_.PatternHeight, 40);
  ASSERT_EQ(pattern_.ColorCount, 3);
  struct Thread {
    const char* number;
    const char* name;
    Color rgb;
  };
  const Thread threads[] = {
      {"3", "Green", MakeColor(0, 255, 0)},
      {"0", "Not Defined", MakeColor(220, 220, 220)},
      {"24", "Orange dk", MakeColor(228, 64, 0)},
  };
  for (int i = 1; i <= 3; ++i) {
    const PaletteEntry& entry = pattern_.Palette[static_cast<std::size_t>(i)];
    const Thread& thread = threads[i - 1];
    EXPECT_EQ(entry.BrandCode[0], "HUS") << i;
    EXPECT_EQ(entry.FlossNumber[0], thread.number) << i;
    EXPECT_EQ(entry.FlossName[0], thread.name) << i;
    EXPECT_EQ(entry.Rgb[0], thread.rgb) << i;
    EXPECT_EQ(entry.LineDescription[0], "Husqvarna") << i;
    EXPECT_EQ(entry.BrandName[0], "") << i;
    EXPECT_EQ(entry.MakerBrandId, 253) << i;
    EXPECT_EQ(entry.CraftProductId, 254) << i;
    EXPECT_EQ(entry.CraftBrandId, 254) << i;
    EXPECT_EQ(entry.SymbolFont, "Arial") << i;
    EXPECT_EQ(entry.SymbolCode, 32 + i) << i;
    EXPECT_EQ(entry.UsageFlags, 16) << i;
  }
}

TEST_F(ShvReader, ALongMoveArrivingAtTheNextColourSwitchesAfterItsJump) {
  ASSERT_TRUE(Read(ShvFile("a", 2, 2, {{1, 0, 0}, {2, 100, 0}},
                           MovePair(50, 0) + ShvLongMove(50, 0) + MovePair(0, 10))));
  // Points before any long move take colour 1.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 0, 1, 0}, {100, 0, 1, 1}, {100, 20, 2, 0}}));
}

TEST_F(ShvReader, AtMostOneColourChangePerLongMove) {
  // Colour 2 begins where the second long move leaves and colour 3 where it
  // arrives: only colour 2 starts; colour 3 waits for a long move that
  // arrives there again.
  ASSERT_TRUE(Read(ShvFile("a", 2, 2, {{1, 0, 0}, {2, 10, 0}, {3, 20, 0}},
                           ShvLongMove(10, 0) + ShvLongMove(10, 0) + MovePair(0, 10) + ShvLongMove(0, -10) +
                               MovePair(5, 5))));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{
                                      {0, 0, 1, 1}, {20, 0, 2, 1}, {20, 20, 2, 0}, {20, 0, 2, 1}, {30, 10, 3, 0}}));
}

TEST_F(ShvReader, PictureHeightsRoundUpToEvenRows) {
  for (int height : {0, 1, 6, 7, 255}) {
    for (int width : {0, 3, 255}) {
      ASSERT_TRUE(Read(ShvFile("a", static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height),
                               {{5, 0, 0}}, MovePair(10, 10) + MovePair(-5, 5))))
          << width << " x " << height;
      EXPECT_EQ(pattern_.ColorCount, 1);
      EXPECT_EQ(pattern_.Palette[1].FlossName[0], "Yellow");
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
    }
  }
}

TEST_F(ShvReader, AnotherDesignWordIsRefusedInEveryMode) {
  const std::string other = ShvFile("a", 2, 2, {{1, 0, 0}}, MovePair(10, 10) + MovePair(-5, 5), 10435);
  const std::string good = ShvFile("a", 2, 2, {{1, 0, 0}}, MovePair(10, 10) + MovePair(-5, 5));
  for (int mode = 0; mode < 3; ++mode) {
    MainState().ScanOnlyMode = mode == 1;
    MainState().SizeOnlyMode = mode == 2;
    EXPECT_FALSE(Read(other)) << mode;
    EXPECT_TRUE(Read(good)) << mode;
    EXPECT_EQ(pattern_.ColorCount, 1) << mode;
    EXPECT_EQ(pattern_.EmbroideryStitchCount(), mode == 0 ? 2 : 0) << mode;
  }
}

TEST_F(ShvReader, ColoursAreNeededOnlyForPoints) {
  EXPECT_FALSE(Read(ShvFile("a", 2, 2, {}, MovePair(10, 10) + MovePair(-5, 5))));
  // Without points there is no design, with colours or without.
  EXPECT_FALSE(Read(ShvFile("a", 2, 2, {}, "")));
  EXPECT_FALSE(Read(ShvFile("a", 2, 2, {{1, 0, 0}}, "")));
}

TEST_F(ShvReader, TruncatedFiles) {
  const std::string records = MovePair(10, 10) + ShvLongMove(20, 30) + MovePair(-5, 5);
  const std::string whole = ShvFile("rose", 5, 7, {{2, 0, 0}}, records);
  const std::size_t header = whole.size() - records.size();
  for (std::size_t size = 0; size < header; ++size) EXPECT_FALSE(Read(whole.substr(0, size))) << size;
  for (std::size_t size = header; size <= whole.size(); ++size) {
    const std::size_t read_bytes = size - header;
    // An incomplete long move is ignored with the rest of the file.
    const int points = read_bytes < 2 ? 0 : read_bytes < 8 ? 1 : read_bytes < 10 ? 2 : 3;
    // Before the first whole move there is no design.
    ASSERT_EQ(Read(whole.substr(0, size)), points > 0) << size;
    if (points > 0) {
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), points) << size;
    }
  }
}

TEST_F(ShvReader, PositionsBeyond16BitsFail) {
  EXPECT_FALSE(Read(ShvFile("a", 2, 2, {{1, 0, 0}}, ShvLongMove(30000, 0) + ShvLongMove(30000, 0))));
}

}  // namespace
