// Reads the shared real EXP, KSM, JEF, JEF+ and SEW files of one design and
// compares each with the stitch dump made of it by another program; reads
// the real PES files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "formats/embroidery/exp_reader.h"
#include "formats/embroidery/janome_reader.h"
#include "formats/embroidery/ksm_reader.h"
#include "formats/embroidery/machine_thread_charts.h"
#include "formats/embroidery/pes_reader.h"
#include "stitch_dump_comparison.h"
#include "stitch_reader_test_fixture.h"

namespace {

struct MachineSample {
  const char* name;
  bool (*read)(PatternModel&);
  int variant;
  bool janome_thread;  // names Janome thread 22
};

// Names the sample in test output.
void PrintTo(const MachineSample& sample, std::ostream* out) { *out << sample.name; }

class ShamrockSamples : public StitchReaderTest, public ::testing::WithParamInterface<MachineSample> {};

TEST_P(ShamrockSamples, MatchTheirStitchDump) {
  const std::filesystem::path folder = SharedDataFolder() / "embroidery";
  const MachineSample& sample = GetParam();
  if (SharedDataFolder().empty() || !std::filesystem::exists(folder / sample.name))
    GTEST_SKIP() << "shared data folder absent: no real " << sample.name << " to read";

  MainState().CurrentPatternPath = (folder / sample.name).string();
  ASSERT_TRUE(sample.read(pattern_));
  EXPECT_EQ(pattern_.LoadedFormatVariant, sample.variant);
  EXPECT_EQ(pattern_.ColorCount, 1);
  EXPECT_LE(std::abs(pattern_.PatternWidth - 499), 1);
  EXPECT_LE(std::abs(pattern_.PatternHeight - 493), 1);
  EXPECT_TRUE(MatchesStitchDump(pattern_, DumpStitchRows(ReadWholeFile(folder / "shamrockin.csv"))));
  if (sample.janome_thread) {
    FillJanomeChart();
    EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], std::to_string(MachineThreadChart()[22].Code));
    EXPECT_EQ(pattern_.Palette[1].BrandCode[0], "JAN");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ShamrockSamples,
                         ::testing::Values(MachineSample{"shamrockin.exp", ReadEXPFile, 2, false},
                                           MachineSample{"shamrockin.ksm", ReadKSMFile, 4, false},
                                           MachineSample{"shamrockin.jef", ReadJEFFile, 7, true},
                                           MachineSample{"shamrockin.sew", ReadSEWFile, 8, true},
                                           MachineSample{"shamrockin.jef+", ReadJEFPlusFile, 9, true}),
                         [](const ::testing::TestParamInfo<MachineSample>& param_info) {
                           std::string name = std::string(param_info.param.name).substr(11);
                           return name == "jef+" ? std::string("jefplus") : name;
                         });

// The real files: one by the maker's own program, and two that break the
// layout read here in ways a reader must survive.
class PesSamples : public StitchReaderTest {
 protected:
  void SetUp() override {
    StitchReaderTest::SetUp();
    folder_ = SharedDataFolder() / "embroidery";
    if (SharedDataFolder().empty() || !std::filesystem::exists(folder_ / "horizontalstitchV6.pes"))
      GTEST_SKIP() << "shared data folder absent: no real PES files to read";
  }
  bool ReadSample(const char* name) {
    MainState().CurrentPatternPath = (folder_ / name).string();
    ResetPattern(pattern_);
    return ReadPESFile(pattern_);
  }
  const PaletteEntry& Entry(int i) const { return pattern_.Palette[static_cast<std::size_t>(i)]; }
  std::filesystem::path folder_;
};

TEST_F(PesSamples, AStraightLineOfTheMakersProgram) {
  ASSERT_TRUE(ReadSample("horizontalstitchV6.pes"));
  EXPECT_EQ(pattern_.FileVersionReal, 60);
  ASSERT_EQ(pattern_.EmbroideryStitchCount(), 25);
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  const int file_x[] = {594, 597, 600, 603, 599, 594, 633, 672, 711, 750, 790, 829, 868,
                        907, 946, 985, 1024, 1063, 1103, 1142, 1181, 1220, 1259, 1256, 1259};
  for (int i = 1; i <= 25; ++i) {
    const PointStitch& s = pattern_.EmbroideryStitches[i];
    EXPECT_EQ(s.X, 2 * (file_x[i - 1] - 594)) << i;
    EXPECT_EQ(s.Y, 0) << i;
    EXPECT_EQ(s.Style, i == 1 ? 1 : 0) << i;
  }
  EXPECT_EQ(pattern_.PatternWidth, 665);
  EXPECT_EQ(pattern_.PatternHeight, 1);
  // The list names three threads and one is sewn: colour word 2 is the
  // list's third thread, Black 900, not thread 2 of the chart (Blue 405).
  ASSERT_EQ(pattern_.ColorCount, 1);
  EXPECT_EQ(Entry(1).FlossNumber[0], "900");
  EXPECT_EQ(Entry(1).FlossName[0], "Black");
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(0, 0, 0));
  EXPECT_EQ(Entry(1).BrandCode[0], "BRP");
}

TEST_F(PesSamples, TenByteBlockHeadersAndAnEmptyDesign) {
  Modes(true, false);
  EXPECT_TRUE(ReadSample("shamrockin.pes"));
  EXPECT_EQ(pattern_.FileVersionReal, 111);
  EXPECT_TRUE(ReadSample("nothingV6.pes"));
  EXPECT_EQ(pattern_.FileVersionReal, 60);

  Modes(false, true);
  ASSERT_TRUE(ReadSample("shamrockin.pes"));
  EXPECT_EQ(pattern_.PatternWidth, 499);
  EXPECT_EQ(pattern_.PatternHeight, 493);
  EXPECT_FALSE(ReadSample("nothingV6.pes"));

  Modes(false, false);
  EXPECT_FALSE(ReadSample("shamrockin.pes"));
  // Refused for its layout, as damaged or of a version not read: not as a
  // design larger than the program reads.
  EXPECT_EQ(pattern_.ReadLimitMet, ReadLimit::kNone);
  EXPECT_FALSE(ReadSample("nothingV6.pes"));
}

}  // namespace
