// The fixture files that seed the fuzz targets of the PES, Janome, EXP and
// KSM readers, built field by field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/exp_reader.h"
#include "formats/embroidery/janome_reader.h"
#include "formats/embroidery/ksm_reader.h"
#include "formats/embroidery/pes_reader.h"
#include "stitch_file_builders.h"
#include "stitch_reader_test_fixture.h"

namespace {

// The same record stream serves the JEF and the SEW fixture. It holds a first move of (0, 0),
// jumps before some moves, and two colour changes in a row, so one colour begins and ends without
// a single move of its own.
std::string JanomeRecords() {
  return JanomeJump() + JanomeMove(0, 0) + JanomeJump() + JanomeMove(-36, -93) + JanomeMove(10, 20) +
         JanomeMove(5, 0) + JanomeMove(0, -30) + JanomeColourChange() + JanomeJump() + JanomeMove(3, 3) +
         JanomeMove(2, 0) + JanomeColourChange() + JanomeColourChange() + JanomeMove(-7, 9) + JanomeEnd();
}

std::vector<StitchFixtureFile> StitchFixtureFileList() {
  // The ten zero points and the last two points must follow the {7, 0x3F80} entry in this order,
  // which gives the block 3 + 10 + 2 = 15 entries.
  PesTestBlock skipping(0, 7, {{10, 10}, {20, 10}, {7, 0x3F80}}, 5);
  for (int i = 0; i < 10; ++i) skipping.Points.push_back({0, 0});
  skipping.Points.push_back({50, 50});
  skipping.Points.push_back({60, 50});
  // Each entry joins a path, the bytes built for it and the content reader of that format. The raw
  // EXP codes pass their length explicitly, because a plain literal would end at its first zero
  // byte and lose the rest of the code.
  return {
      {"pes/blocks.pes",
       PesTestFile("0001")
           .Name("Blocks")
           .Block({1, 5, {{0, 0}, {10, 10}}})
           .Block({1, 5, {{10, 10}, {40, 50}}})
           .Block({0, 5, {{40, 50}, {45, 50}, {45, 60}}})
           .Block({0, 74, {{50, 60}}})
           .Block({0, 5, {{55, 65}}, 3})
           .Block(skipping)
           .EndWords({16, 32, 0, 0})
           .Bytes(),
       ReadPesContent},
      {"pes/threads.pes",
       PesTestFile("0060")
           .Threads({{"1147", 0, 130, 60, "Erin Green", "MA Rayon"}, {"900", 0, 0, 0, "20", "EMBROIDERY"}})
           .Block({0, 3, {{0, 5}, {10, 5}, {10, 15}}})
           .Block({1, 1, {{10, 15}, {30, 40}}})
           .Block({0, 1, {{30, 40}, {35, 45}}})
           .Bytes(),
       ReadPesContent},
      {"jef/colours.jef", JefTestFile({22, 5}, JanomeRecords()), ReadJefContent},
      {"sew/colours.sew", SewTestFile({22, 5}, JanomeRecords(), std::vector<int>{8, 7}), ReadSewContent},
      {"exp/escapes.exp",
       ExpJump(-36, -93) + ExpStitch(0, 0) + ExpStitch(10, 20) + ExpJump(5, 0) + ExpStitch(0, -30) + ExpColourChange() +
           std::string("\x80\x04", 2) + ExpStitch(3, 3) + ExpNothing() + ExpStitch(2, 0) +
           std::string("\x80\x03\x00\x00", 4) + ExpStitch(-7, 9),
       ReadExpContent},
      {"ksm/flags.ksm",
       KsmTestFile(KsmRecord(0, 0, 0x07) + KsmRecord(-36, -93, 0x00) + KsmRecord(10, 20, 0x09) + KsmRecord(5, -30, 0x00) +
                   KsmRecord(3, 3, 0x1B) + KsmRecord(2, 0, 0x08) + KsmRecord(-7, 9, 0x0C) + KsmRecord(1, 1, 0x08) +
                   KsmRecord(0, 0, 0x1B)),
       ReadKsmContent},
  };
}

class StitchFixtureFiles : public StitchReaderTest {};

TEST_F(StitchFixtureFiles, HoldTheirBuildersBytesAndRead) {
  // The checks inside are all non-fatal or made by the helper, and those here print the path, so
  // the output tells which fixture went wrong.
  for (const StitchFixtureFile& fixture : StitchFixtureFileList()) {
    ExpectFixtureFile(fixture);
    EXPECT_TRUE(Read(fixture.bytes, fixture.content)) << fixture.path;
    // Read resets the model first, so the count belongs to this fixture alone. Asking for more
    // than three records catches a reader that reports success after taking in almost nothing.
    EXPECT_GT(pattern_.EmbroideryStitchCount(), 3) << fixture.path;
  }
}

}  // namespace
