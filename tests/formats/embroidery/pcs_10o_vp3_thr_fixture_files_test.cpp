// The fixture files that seed the fuzz targets of the PCS family, 10O, VP3
// and THR readers, built field by field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/pcs_reader.h"
#include "formats/embroidery/ten_o_reader.h"
#include "formats/embroidery/thr_reader.h"
#include "formats/embroidery/vp3_reader.h"
#include "stitch_file_builders.h"
#include "stitch_reader_test_fixture.h"

namespace {

// One design per format, each holding colour changes or several blocks. PCS and PCM share one
// record list but read it differently: at the third change PCS goes back to its first colour,
// while PCM, which takes the next colour each time, moves on to a third.
std::vector<StitchFixtureFile> FixtureFiles() {
  // The change to colour 1 stands at x -1, off the origin, so it adds a jump as well as selecting
  // the colour. The plain record at (0, 0) adds no stitch.
  const std::vector<PcsTestRecord> records{{0, 0, 0, 3},  {0, 6, 6, 0},   {0, 12, 6, 0}, {0, 12, 0, 4}, {0, 18, 0, 0},
                                           {1, -1, 0, 3}, {0, 18, 6, 0},  {0, 24, 6, 0}, {0, 0, 0, 0},  {0, 30, 12, 0},
                                           {0, 30, 30, 3}, {0, 36, 30, 0}};
  Vp3TestBlock first;
  first.Colour = {0, 255, 0};
  first.Code = "1248";
  first.Name = "Erin Green";
  first.Brand = "Madeira Rayon 40";
  first.Stitches = Vp3Stitch(10, 20) + Vp3Stitch(5, 0) + Vp3LongMove(30, -40) + std::string("\x80\x03\x80\x05", 4) +
                   Vp3Stitch(-7, 9);
  // Takes the paths the first block leaves out: two parts, no name and a long move of zero length.
  Vp3TestBlock second;
  second.Colour = {1, 2, 3};
  second.Parts = 2;
  second.Code = "B5";
  second.Brand = "Robison-Anton Rayon";
  second.Stitches = Vp3Stitch(1, 1) + Vp3LongMove(0, 0) + Vp3Stitch(-3, 2);
  // Scales by 0.6, so 10 becomes 6 and 15 becomes 9.
  auto units = [](float tenths) { return tenths * 0.6f; };
  return {
      {"pcs/colours.pcs", PcsTestFile({{0, 255, 0}, {255, 0, 0}}, records), PcsContent(PcsVariant::kPcs)},
      {"pcm/colours.pcm", PcmTestFile({3, -2}, records), PcsContent(PcsVariant::kPcm)},
      {"10o/colours.10o",
       TenORecord(0x0A, 0, 0) + TenORecord(0x10, -36, -93) + TenORecord(0x00, 10, 20) + TenORecord(0x00, 5, 0) +
           TenORecord(0x05, 3, 3) + TenORecord(0x00, 2, 0) + TenORecord(0x11, 0, 0) + TenORecord(0x00, -7, 9) +
           TenORecord(0x07, 0, 0) + TenORecord(0x00, 40, 40),
       ReadTenOContent},
      {"vp3/blocks.vp3", Vp3TestFile({first, second}), ReadVp3Content},
      {"thr/colours.thr",
       ThrTestFile(2,
                   {{units(10), units(20), 2}, {units(15), units(20), 2}, {units(15), units(-10), 6},
                    {units(15), units(-10), 6}, {units(20), units(-10), 2}},
                   {{255, 255, 255}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}},
                   "Anne Smith"),
       ReadThrContent},
  };
}

class PcsTenOVp3ThrFixtureFiles : public StitchReaderTest {};

// The stored file is checked first, then the same bytes are read from memory.
TEST_F(PcsTenOVp3ThrFixtureFiles, HoldTheirBuildersBytesAndRead) {
  for (const StitchFixtureFile& fixture : FixtureFiles()) {
    ExpectFixtureFile(fixture);
    EXPECT_TRUE(Read(fixture.bytes, fixture.content)) << fixture.path;
    // Guards against a reader that accepts the file but stops after its first few records.
    EXPECT_GT(pattern_.EmbroideryStitchCount(), 3) << fixture.path;
  }
}

}  // namespace
