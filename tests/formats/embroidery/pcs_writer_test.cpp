/*
 * Compares the bytes of EncodePcs with files put together here from the header, colour records,
 * stitch records and a tail of 14 zero bytes. Designs are small models whose stitches name a
 * block, and a separate block list maps each block to a palette entry. Positions go in as 0.05 mm
 * units from the top left and come out as sixths of a millimetre, with Y pointing up from the
 * middle of the height. One test also reads the file back.
 */
#include "formats/embroidery/pcs_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "machine_read_back.h"

namespace {

// One lead byte, one count byte, a 16-bit slot count, sixteen colours of four bytes and a 16-bit
// stitch count: 1 + 1 + 2 + 64 + 2 = 70.
constexpr std::size_t kRecordsOffset = 70;

// The nine bytes of a stitch record at (x, y) in 1/6 mm.
std::string StitchRecord(std::int32_t x, std::int32_t y, bool jump = false) {
  // The value fills the upper three bytes and leaves the lowest, the fraction, zero: -30 becomes
  // 0xFFFFE200. The cast comes before the shift so that negative values wrap as intended.
  return ByteBuilder()
      .U32(static_cast<std::uint32_t>(x) << 8)
      .U32(static_cast<std::uint32_t>(y) << 8)
      .U8(jump ? 4 : 0)
      .Data();
}

// Unlike a coordinate, the zero-based slot is not shifted, so it sits in the lowest byte.
std::string ColourRecord(int slot) { return ByteBuilder().I32(slot).I32(0).U8(3).Data(); }

// The height, in 0.1 mm, sets the origin: 10 is 6 sixths, so a stitch at y 0 is written at 3.
// Height 0 keeps y 0 at 0.
PatternModel Tall(int height, std::initializer_list<PointStitch> stitches, int colours = 1) {
  PatternModel design = MachineDesign(stitches, colours);
  design.PatternHeight = static_cast<std::int16_t>(height);
  return design;
}

TEST(PcsWriter, HeaderSlotsAndCount) {
  // Three threads in sewing order 3, 1, 2: the slots follow that order.
  PatternModel design = Tall(10, {{0, 0, 1, 0}, {2, 0, 2, 0}, {4, 0, 3, 1}}, 3);
  design.Palette[1].Rgb[0] = 0x112233;
  design.Palette[2].Rgb[0] = 0x445566;
  design.Palette[3].Rgb[0] = 0x778899;
  // A stitch's colour counts into this list, not the palette: colour 1 means the first block,
  // which is palette entry 3.
  OneBasedList<std::int16_t> blocks;
  blocks.Add(3);
  blocks.Add(1);
  blocks.Add(2);
  const std::string file = EncodePcs(design, blocks);
  ByteBuilder head;
  head.U8(0x32).U8(3).U16(16).U32(0x778899).U32(0x112233).U32(0x445566);
  for (int k = 4; k <= 16; ++k) head.U32(0);
  // Jumps count as stitches, colour records do not.
  head.U16(3);
  EXPECT_EQ(HexBytes(file.substr(0, kRecordsOffset)), HexBytes(head.Data()));
  const std::string records = ColourRecord(0) + StitchRecord(0, 3) + ColourRecord(1) + StitchRecord(1, 3) +
                              ColourRecord(2) + StitchRecord(1, 3, true);
  EXPECT_EQ(HexBytes(file.substr(kRecordsOffset)), HexBytes(records + std::string(14, '\0')));
}

TEST(PcsWriter, AConvertedChartIsPlacedOnItsOwnExtents) {
  // Ten cells high, stitched 0..200 units (10 mm): the points straddle the
  // origin as a loaded design's do, not all below it.
  PatternModel chart = Tall(10, {{0, 0, 1, 0}, {0, 200, 1, 0}});
  // With the flag off, the extents count instead of the height: 200 units are 60 sixths, giving 30
  // and -30. Height 10 would have given 3 and -57.
  chart.IsEmbroideryPattern = false;
  OneBasedList<std::int16_t> blocks;
  blocks.Add(1);
  const std::string records = ColourRecord(0) + StitchRecord(0, 30) + StitchRecord(0, -30);
  EXPECT_EQ(HexBytes(EncodePcs(chart, blocks).substr(kRecordsOffset)), HexBytes(records + std::string(14, '\0')));
}

TEST(PcsWriter, EdgeCases) {
  struct Case {
    const char* what;
    PatternModel design;
    std::string records;  // from offset 70, the tail excluded
  };
  const Case cases[] = {
      {"X 5 is 1.5 sixths, rounded up", Tall(0, {{5, 0, 1, 0}}), ColourRecord(0) + StitchRecord(2, 0)},
      {"100 x 50 mm: x 0 to 600, y 150 to -150",
       Tall(500, {{0, 0, 1, 0}, {2000, 1000, 1, 0}, {0, 503, 1, 1}}),
       ColourRecord(0) + StitchRecord(0, 150) + StitchRecord(600, -150) + StitchRecord(0, -1, true)},
      {"a stitch on (0, 0) is written one unit up", Tall(100, {{0, 100, 1, 0}, {1, 101, 1, 0}}),
       ColourRecord(0) + StitchRecord(0, 1) + StitchRecord(0, 1)},
      {"one colour record for a thread of n stitches", Tall(0, {{0, 0, 1, 0}, {10, 0, 1, 0}, {20, 0, 1, 4}}),
       ColourRecord(0) + StitchRecord(0, 1) + StitchRecord(3, 0) + StitchRecord(6, 0)},
      {"trim markers are jumps", Tall(0, {{10, 0, 1, 2}, {20, 0, 1, 3}}),
       ColourRecord(0) + StitchRecord(3, 0, true) + StitchRecord(6, 0, true)},
      {"a colour record carries the block, passed ones too", Tall(0, {{10, 0, 1, 0}, {20, 0, 4, 0}}, 4),
       ColourRecord(0) + StitchRecord(3, 0) + ColourRecord(3) + StitchRecord(6, 0)},
  };
  for (const Case& c : cases) {
    const std::string file = EncodePcs(c.design, DesignBlocks(c.design));
    // Must stop the test on a mismatch, since the offsets below rely on this size.
    ASSERT_EQ(file.size(), kRecordsOffset + c.records.size() + 14) << c.what;
    EXPECT_EQ(HexBytes(file.substr(kRecordsOffset, c.records.size())), HexBytes(c.records)) << c.what;
    EXPECT_EQ(file.substr(file.size() - 14), std::string(14, '\0')) << c.what;
  }
}

TEST(PcsWriter, MoreThanSixteenThreadsGetSixteenSlots) {
  ModelBuilder b;
  b.Embroidery(10, 10);
  for (int c = 1; c <= 20; ++c) b.AddColor(c, "CUS", std::to_string(c), 0x100 + c);
  for (int c = 1; c <= 20; ++c) b.Stitch(2 * c, 0, c);
  const PatternModel design = b.Build();
  const std::string file = EncodePcs(design, DesignBlocks(design));
  // Slot k starts at byte 4k, after the four leading bytes. Threads 17 to 20 get no slot.
  for (int k = 1; k <= 16; ++k)
    EXPECT_EQ(HexBytes(file.substr(static_cast<std::size_t>(4 * k), 4)), HexBytes(ByteBuilder().U32(0x100 + k).Data()));
  // Thread 20's colour record still carries its position.
  const std::size_t last = kRecordsOffset + 19 * 18;
  // Each earlier thread takes 18 bytes, one colour record and one stitch.
  EXPECT_EQ(HexBytes(file.substr(last, 9)), HexBytes(ColourRecord(19)));
  const PatternModel read = ReadMachineBytes(MachineFormat::kPcs, file);
  EXPECT_TRUE(SameReadBack(MachineFormat::kPcs, design, read));
}

TEST(PcsWriter, TheCountHoldsAtMost65535Stitches) {
  ModelBuilder b;
  b.Embroidery(10, 10).AddColor(1, "CUS", "1", 0);
  PatternModel design = b.Build();
  design.EmbroideryStitches.Reserve(65536);
  // Rows of 200 keep both coordinates small: the last stitch has y 327.
  for (int i = 0; i < 65535; ++i)
    design.EmbroideryStitches.Add({static_cast<std::int16_t>(i % 200), static_cast<std::int16_t>(i / 200), 1, 0});
  const std::string file = EncodePcs(design, DesignBlocks(design));
  EXPECT_EQ(HexBytes(file.substr(68, 2)), "FF FF");
  EXPECT_EQ(file.size(), kRecordsOffset + 9 + 65535u * 9 + 14);
  // One more makes 65536, which the 16-bit count cannot hold.
  design.EmbroideryStitches.Add({0, 0, 1, 0});
  EXPECT_THROW(EncodePcs(design, DesignBlocks(design)), std::length_error);
}

TEST(PcsWriter, RefusesWhatItCannotWrite) {
  EXPECT_THROW(EncodePcs(Tall(0, {{0, 0, 1, 0}, {-1, 0, 1, 0}}), {}), std::out_of_range);
  EXPECT_THROW(EncodePcs(Tall(0, {{0, 0, 0, 0}}), {}), std::out_of_range);
  // Palette entries start at 1, so a block naming entry 0 is refused.
  OneBasedList<std::int16_t> outside;
  outside.Add(0);
  EXPECT_THROW(EncodePcs(Tall(0, {{0, 0, 1, 0}}), outside), std::out_of_range);
  // A design without records would be a header, a zero count and the tail,
  // a file our reader refuses.
  EXPECT_THROW(EncodePcs(MachineDesign({}), {}), std::invalid_argument);
}

}  // namespace
