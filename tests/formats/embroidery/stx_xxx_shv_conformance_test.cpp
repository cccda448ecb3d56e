// Reads the shared real STX, XXX, EMD, SHV and PSF files; the first four
// against the stitch dump made of the same design by another program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/embroidery/emd_reader.h"
#include "formats/embroidery/psf_reader.h"
#include "formats/embroidery/shv_reader.h"
#include "formats/embroidery/stx_reader.h"
#include "formats/embroidery/xxx_reader.h"
#include "kit/test_files.h"
#include "model/color.h"
#include "model/main_state.h"
#include "stitch_dump_rows.h"

namespace {

// An empty path means that no shared data folder is set up, and the tests are then skipped.
std::filesystem::path SampleFolder() {
  if (SharedDataFolder().empty()) return {};
  return SharedDataFolder() / "embroidery";
}

class SampleFiles : public ::testing::Test {
 protected:
  // Both modes are cleared before each test, since a test that ends early in scan-only mode would
  // otherwise pass it on to the next.
  void SetUp() override {
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
  }
  void TearDown() override { MainState().CurrentPatternPath.clear(); }

  // False (and the test skipped) when the sample is absent.
  bool Read(const std::string& name, bool (*reader)(PatternModel&)) {
    const std::filesystem::path path = SampleFolder() / name;
    if (SampleFolder().empty() || !std::filesystem::exists(path)) return false;
    // The readers take only the model and get the file's path from here, so it has to be set
    // before the call.
    MainState().CurrentPatternPath = path.string();
    ResetPattern(pattern_);
    // The reader's own verdict goes to read_, apart from the return value, which only tells
    // whether the sample exists. A present file that cannot be read thus fails its test instead of
    // skipping it.
    read_ = reader(pattern_);
    return true;
  }
  static std::vector<DumpStitchPoint> Dump() {
    return DumpStitchPoints(ReadWholeFile(SampleFolder() / "shamrockin.csv"));
  }
  // The samples of all four formats hold one design, so they share these checks. A fatal failure
  // here leaves only this helper, and the calling test goes on with its own lines.
  void ExpectTheShamrock() {
    ASSERT_TRUE(read_);
    EXPECT_EQ(pattern_.ColorCount, 1);
    // Sizes may differ by one unit from the expected ones: a width of 498 to 500 passes.
    EXPECT_LE(std::abs(pattern_.PatternWidth - 499), 1);
    EXPECT_LE(std::abs(pattern_.PatternHeight - 493), 1);
    ExpectStitchesMatchDump(pattern_, Dump());
  }

  PatternModel pattern_;
  bool read_ = false;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would not end the test.
#define SKIP_WITHOUT(name, reader) \
  if (!Read(name, reader)) GTEST_SKIP() << "shared data folder absent: no " << name << " to read"

TEST_F(SampleFiles, StxShamrock) {
  // Its header announces 1,492 moves; the file holds 1,489.
  SKIP_WITHOUT("shamrockin.stx", ReadSTXFile);
  ExpectTheShamrock();
  EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 1.1f);
  EXPECT_EQ(pattern_.Palette[1].BrandCode[0], "CUS");
}

TEST_F(SampleFiles, XxxShamrock) {
  // A colour change right before the end code; the empty colour is dropped.
  SKIP_WITHOUT("shamrockin.xxx", ReadXXXFile);
  ExpectTheShamrock();
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], MakeColor(0x00, 0xFF, 0x00));
}

TEST_F(SampleFiles, EmdShamrock) {
  // Its header announces 1,484 moves; the file holds 1,480.
  SKIP_WITHOUT("shamrockin.emd", ReadEMDFile);
  ExpectTheShamrock();
}

TEST_F(SampleFiles, ShvShamrock) {
  SKIP_WITHOUT("shamrockin.shv", ReadSHVFile);
  ExpectTheShamrock();
  const PaletteEntry& thread = pattern_.Palette[1];
  EXPECT_EQ(thread.BrandCode[0], "HUS");
  EXPECT_EQ(thread.FlossNumber[0], "3");
  EXPECT_EQ(thread.FlossName[0], "Green");
}

TEST_F(SampleFiles, PsfStar) {
  SKIP_WITHOUT("Star.PSF", ReadPSFFile);
  ASSERT_TRUE(read_);
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(pattern_.Palette[1].FlossName[0], "");
  EXPECT_EQ(pattern_.Palette[2].FlossName[0], "");
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], MakeColor(0xE7, 0x41, 0x00));
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], MakeColor(0xF7, 0xF3, 0xF7));
  EXPECT_EQ(pattern_.PatternWidth, 594);
  EXPECT_EQ(pattern_.PatternHeight, 624);
  // 2,443 stitch and 4 jump records; the colour change to 2 comes second.
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 4);
  int second_colour = 0;
  // Each comparison adds 1 or 0, which counts the records of colour 2. The count must lie strictly
  // between none and all, so that both colours own records.
  for (const PointStitch& s : pattern_.EmbroideryStitches) second_colour += s.ColorIndex == 2;
  EXPECT_GT(second_colour, 0);
  EXPECT_LT(second_colour, pattern_.EmbroideryStitchCount());
}

TEST_F(SampleFiles, ScanOnlyRecognisesEverySample) {
  // Read resets the model and sets the path as usual; only the reader acts differently, and just
  // its verdict is checked here.
  MainState().ScanOnlyMode = true;
  const std::pair<const char*, bool (*)(PatternModel&)> samples[] = {
      {"shamrockin.stx", ReadSTXFile}, {"shamrockin.xxx", ReadXXXFile}, {"shamrockin.emd", ReadEMDFile},
      {"shamrockin.shv", ReadSHVFile}, {"Star.PSF", ReadPSFFile}};
  for (const auto& [name, reader] : samples) {
    if (!Read(name, reader)) GTEST_SKIP() << "shared data folder absent: no " << name << " to read";
    EXPECT_TRUE(read_) << name;
  }
  MainState().ScanOnlyMode = false;
}

}  // namespace
