// Reads the shared real PCS, PCQ, PCM, 10O and VP3 files of one design and
// compares each with the stitch dump made of it by another program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/pcs_reader.h"
#include "formats/embroidery/ten_o_reader.h"
#include "formats/embroidery/vp3_reader.h"
#include "stitch_dump_comparison.h"
#include "stitch_reader_test_fixture.h"

namespace {

struct Sample {
  const char* name;
  bool (*read)(PatternModel&);
  int variant;
  DumpMatchOptions match;
};

// Names the sample in test output.
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

// The PCS family's steps of 1/6 mm can fold two dump points 0.1 mm apart
// into one record.
constexpr DumpMatchOptions kSixthsOfMm{.ToleranceMm = 0.2, .MergeMm = 0.2};

class PcsTenOVp3ShamrockSamples : public StitchReaderTest, public ::testing::WithParamInterface<Sample> {
 protected:
  // Reads the sample; false when the shared folder is absent.
  bool ReadSample(const char* name, bool (*read)(PatternModel&)) {
    folder_ = SharedDataFolder() / "embroidery";
    if (SharedDataFolder().empty() || !std::filesystem::exists(folder_ / name)) return false;
    MainState().CurrentPatternPath = (folder_ / name).string();
    EXPECT_TRUE(read(pattern_)) << name;
    return true;
  }
  const PaletteEntry& Entry(int i) const { return pattern_.Palette[static_cast<std::size_t>(i)]; }
  std::filesystem::path folder_;
};

TEST_P(PcsTenOVp3ShamrockSamples, MatchTheirStitchDump) {
  const Sample& sample = GetParam();
  if (!ReadSample(sample.name, sample.read)) GTEST_SKIP() << "shared data folder absent: no real " << sample.name;
  EXPECT_EQ(pattern_.LoadedFormatVariant, sample.variant);
  EXPECT_EQ(pattern_.ColorCount, 1);
  EXPECT_LE(std::abs(pattern_.PatternWidth - 499), 1);
  EXPECT_LE(std::abs(pattern_.PatternHeight - 493), 1);
  EXPECT_TRUE(MatchesStitchDump(pattern_, DumpStitchRows(ReadWholeFile(folder_ / "shamrockin.csv")), sample.match));
}

bool ReadPcs(PatternModel& p) { return ReadPCSFile(p, PcsVariant::kPcs); }
bool ReadPcq(PatternModel& p) { return ReadPCSFile(p, PcsVariant::kPcq); }
bool ReadPcm(PatternModel& p) { return ReadPCSFile(p, PcsVariant::kPcm); }

INSTANTIATE_TEST_SUITE_P(
    Files, PcsTenOVp3ShamrockSamples,
    ::testing::Values(Sample{"shamrockin.pcs", ReadPcs, 5, kSixthsOfMm},
                      // Its last record is flagged as a jump.
                      Sample{"shamrockin.pcq", ReadPcq, 14, {.ToleranceMm = 0.2, .MergeMm = 0.2, .LastRowMayBeAJump = true}},
                      Sample{"shamrockin.pcm", ReadPcm, 15, kSixthsOfMm},
                      Sample{"shamrockin.10o", Read10OFile, 6, {}},
                      // The block starts on the first row, where the pen is.
                      Sample{"shamrockin.vp3", ReadVP3File, 11, {.FirstRow = 1}}),
    [](const ::testing::TestParamInfo<Sample>& param_info) { return std::string(param_info.param.name).substr(11); });

TEST_F(PcsTenOVp3ShamrockSamples, ColoursOfTheirOwnOrOfTheCycle) {
  if (!ReadSample("shamrockin.pcs", ReadPcs)) GTEST_SKIP() << "shared data folder absent";
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(0, 255, 0));  // the first of 16 table colours
  ASSERT_TRUE(ReadSample("shamrockin.pcm", ReadPcm));
  EXPECT_EQ(Entry(1).Rgb[0], kDefaultThreadCycle[0]);  // no companion beside it
  ASSERT_TRUE(ReadSample("shamrockin.10o", Read10OFile));
  EXPECT_EQ(Entry(1).Rgb[0], kDefaultThreadCycle[0]);
  ASSERT_TRUE(ReadSample("shamrockin.vp3", ReadVP3File));
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(0, 255, 0));
  EXPECT_EQ(Entry(1).FlossNumber[0], "1248");
  EXPECT_EQ(Entry(1).FlossName[0], "Erin Green");
  // "Madeira Rayon 40" is MAR, which the brand list names otherwise.
  EXPECT_EQ(Entry(1).BrandCode[0], "MAR");
  EXPECT_EQ(Entry(1).LineDescription[0], "Marathon Metallic");
}

}  // namespace
