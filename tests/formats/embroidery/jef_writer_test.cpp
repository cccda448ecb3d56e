/*
 * Tests EncodeJef by taking its output apart: the 32-bit header fields through I32At, the stitch
 * data as hex text. The data starts after 116 fixed bytes and eight bytes for each thread, and
 * ends with 80 10. The fixture sets the palette setting to 0 for each test and puts the old value
 * back. Further tests check that no extents carry over between designs and that bad input throws.
 */
#include "formats/embroidery/jef_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "formats/embroidery/machine_thread_charts.h"
#include "kit/byte_builder.h"
#include "machine_read_back.h"
#include "model/nearest_color.h"
#include "services/settings.h"

namespace {

// Reads a signed 32-bit number stored low byte first. The offset is not checked, so four bytes
// must follow it.
std::int32_t I32At(const std::string& file, std::size_t offset) {
  std::uint32_t v = 0;
  for (std::size_t b = 0; b < 4; ++b)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[offset + b])) << (8 * b);
  return static_cast<std::int32_t>(v);
}

class JefWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // Setting() is shared by the whole program, so the value is saved here and restored in
    // TearDown.
    saved_ = Setting().EmbPalID;
    Setting().EmbPalID = 0;
  }
  void TearDown() override { Setting().EmbPalID = saved_; }

  // The stitch data of a file of `threads` threads, end code included.
  static std::string Data(const std::string& file, int threads) {
    // Eight bytes a thread are a four-byte chart position and a four-byte type; three threads give
    // 116 + 24 = 140.
    return file.substr(116 + 8 * static_cast<std::size_t>(threads));
  }

 private:
  std::int16_t saved_ = 0;
};

TEST_F(JefWriter, EdgeCasesOfTheStitchData) {
  struct Case {
    const char* what;
    PatternModel design;
    std::string data;
  };
  // Moves are in halves of design units with Y turned over: 254 down is -127, written 81. 600
  // across is 300, split into 127 + 127 + 46, with 80 02 ahead of all three parts.
  const Case cases[] = {
      {"the zero move of stitch 1 comes first", MachineDesign({{0, 0, 1, 0}, {20, 0, 1, 0}}), "00 00 0A 00 80 10"},
      {"a first jump", MachineDesign({{40, 40, 1, 1}, {60, 40, 1, 0}}), "80 02 00 00 0A 00 80 10"},
      {"127 is one record", MachineDesign({{0, 0, 1, 0}, {0, 254, 1, 0}}), "00 00 00 81 80 10"},
      {"128 is split", MachineDesign({{0, 0, 1, 0}, {256, 0, 1, 0}}), "00 00 7F 00 01 00 80 10"},
      {"every step of a long jump is a jump", MachineDesign({{0, 0, 1, 0}, {600, 0, 1, 1}}),
       "00 00 80 02 7F 00 80 02 7F 00 80 02 2E 00 80 10"},
      {"a colour change at a jump is four bytes", MachineDesign({{0, 0, 1, 0}, {20, 0, 2, 1}}, 2),
       "00 00 80 01 00 00 80 02 0A 00 80 10"},
      {"-1 is FF, 0 is 00", MachineDesign({{2, 2, 1, 0}, {0, 2, 1, 0}}), "00 00 FF 00 80 10"},
      {"a block without stitches is no change", MachineDesign({{0, 0, 1, 0}, {2, 0, 3, 0}}, 3),
       "00 00 80 01 00 00 01 00 80 10"},
  };
  for (const Case& c : cases) {
    const std::string file = EncodeJef(c.design, DesignBlocks(c.design));
    // The number of threads is taken from the header at 24, since a block without stitches may not
    // be counted.
    EXPECT_EQ(HexBytes(Data(file, I32At(file, 24))), c.data) << c.what;
    // The unit count includes the end code and every byte pair.
    EXPECT_EQ(I32At(file, 28) * 2, static_cast<std::int32_t>(c.data.size() + 1) / 3) << c.what;
  }
}

TEST_F(JefWriter, HeaderFields) {
  // Three threads; the pen goes 1 mm left and 2 mm down of the start, then
  // 3 mm right and 4 mm up.
  PatternModel design = MachineDesign({{100, 100, 1, 0}, {80, 140, 2, 0}, {160, 20, 3, 1}}, 3);
  FillJanomeChart();
  // The colours are copied from the chart, so the nearest match has a distance of zero.
  design.Palette[1].Rgb[0] = MachineThreadChart()[5].Rgb;
  design.Palette[2].Rgb[0] = MachineThreadChart()[40].Rgb;
  design.Palette[3].Rgb[0] = MachineThreadChart()[78].Rgb;
  const std::string file = EncodeJef(design, DesignBlocks(design));
  EXPECT_EQ(I32At(file, 0), 140);  // stitch data after 3 positions and 3 types
  EXPECT_EQ(I32At(file, 4), 10);
  EXPECT_EQ(file.substr(8, 16), std::string(16, '\0'));
  EXPECT_EQ(I32At(file, 24), 3);
  // 00 00, 80 01 00 00 F6 EC, 80 01 00 00 80 02 28 3C, 80 10
  EXPECT_EQ(I32At(file, 28), 9);
  EXPECT_EQ(I32At(file, 32), -1);
  // The extents are measured from the first stitch in 0.1 mm: 100 to 80 is 20 units, which gives
  // 10.
  EXPECT_EQ(I32At(file, 36), 10);  // left
  EXPECT_EQ(I32At(file, 40), 20);  // down
  EXPECT_EQ(I32At(file, 44), 30);  // right
  EXPECT_EQ(I32At(file, 48), 40);  // up
  for (std::size_t at = 52; at < 116; at += 4) EXPECT_EQ(I32At(file, at), -1) << at;
  std::array<Color, 78> chart{};
  // The chart counts from 1 and the array from 0, so chart[4] below is thread 5.
  for (std::size_t j = 1; j <= 78; ++j) chart[j - 1] = MachineThreadChart()[j].Rgb;
  // A chart colour that appears more than once gives its lowest position.
  EXPECT_EQ(I32At(file, 116), NearestColorPosition(chart[4], chart));
  EXPECT_LE(I32At(file, 116), 5);
  // An equal colour may stand earlier in the chart, so the position can be lower but not higher.
  EXPECT_LE(I32At(file, 120), 40);
  EXPECT_LE(I32At(file, 124), 78);
  for (std::size_t at = 128; at < 140; at += 4) EXPECT_EQ(I32At(file, at), 13) << at;
  // From (100,100) to (80,140) is -10 and, with Y turned over, -20: F6 EC. The next move is +40
  // and +60: 28 3C.
  EXPECT_EQ(HexBytes(file.substr(140)), "00 00 80 01 00 00 F6 EC 80 01 00 00 80 02 28 3C 80 10");
}

TEST_F(JefWriter, ExtentsBelongToEachDesignAlone) {
  // The first stitch at the far left: a left extent of 0.
  const PatternModel wide = MachineDesign({{0, 500, 1, 0}, {2000, 0, 1, 0}, {1000, 1000, 1, 0}});
  const PatternModel small = MachineDesign({{100, 100, 1, 0}, {110, 110, 1, 0}});
  const std::string first = EncodeJef(wide, DesignBlocks(wide));
  EXPECT_EQ(I32At(first, 36), 0);
  // The start is at y 500 between 0 and 1000, so both down and up are 500 / 2 = 250.
  EXPECT_EQ(I32At(first, 40), 250);
  EXPECT_EQ(I32At(first, 44), 1000);
  EXPECT_EQ(I32At(first, 48), 250);
  const std::string small_alone = EncodeJef(small, DesignBlocks(small));
  // Both designs are encoded again in turn; extents kept from the call before would change the
  // bytes.
  EXPECT_EQ(EncodeJef(wide, DesignBlocks(wide)), first);
  EXPECT_EQ(EncodeJef(small, DesignBlocks(small)), small_alone);
  // 110 - 100 is 10 units, which gives 5, although the wide design before it reached 1000.
  EXPECT_EQ(I32At(small_alone, 44), 5);
}

TEST_F(JefWriter, RefusesWhatItCannotWrite) {
  EXPECT_THROW(EncodeJef(MachineDesign({}), {}), std::invalid_argument);
  EXPECT_THROW(EncodeJef(MachineDesign({{0, 0, 1, 0}, {0, -1, 1, 0}}), {}), std::out_of_range);
  OneBasedList<std::int16_t> outside;
  outside.Add(256);
  // The design itself can be written; the block number 256 in the list is what is refused.
  EXPECT_THROW(EncodeJef(MachineDesign({{0, 0, 1, 0}}), outside), std::out_of_range);
}

}  // namespace
