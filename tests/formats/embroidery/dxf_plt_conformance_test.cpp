// Reads the shared real DXF and PLT files against the stitch dump made of
// the same design by another program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/plt_reader.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "stitch_dump_rows.h"

namespace {

std::filesystem::path SampleFolder() {
  if (SharedDataFolder().empty()) return {};
  return SharedDataFolder() / "embroidery";
}

class DrawingSamples : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    Setting().RdUntDXF = 0;
    MainState().FlossFolder = (ProgramFolder() / "Floss").string();
    LoadAciColourTable();
  }
  void TearDown() override {
    MainState().CurrentPatternPath.clear();
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
  }
  // False (and the test skipped) when the sample is absent.
  bool Read(const std::string& name, bool (*reader)(PatternModel&)) {
    const std::filesystem::path path = SampleFolder() / name;
    if (SampleFolder().empty() || !std::filesystem::exists(path)) return false;
    MainState().CurrentPatternPath = path.string();
    pattern_ = PatternModel();
    ResetPattern(pattern_);
    read_ = reader(pattern_);
    return true;
  }
  void ExpectTheShamrock() {
    ASSERT_TRUE(read_);
    EXPECT_EQ(pattern_.ColorCount, 1);
    EXPECT_LE(std::abs(pattern_.PatternWidth - 499), 1);
    EXPECT_LE(std::abs(pattern_.PatternHeight - 493), 1);
    ExpectStitchesMatchDump(pattern_, DumpStitchPoints(ReadWholeFile(SampleFolder() / "shamrockin.csv")));
  }

  PatternModel pattern_;
  bool read_ = false;
};

#define SKIP_WITHOUT(name, reader) \
  if (!Read(name, reader)) GTEST_SKIP() << "shared data folder absent: no " << name << " to read"

TEST_F(DrawingSamples, DxfShamrock) {
  // Its BLOCKS section holds a copy of all its lines, drawn nowhere.
  SKIP_WITHOUT("shamrockin.dxf", ReadDXFFile);
  ExpectTheShamrock();
  EXPECT_EQ(pattern_.FileVersionReal, 12);
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "0");
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], 0);
}

TEST_F(DrawingSamples, DxfShamrockSizeFromItsHeader) {
  MainState().SizeOnlyMode = true;
  SKIP_WITHOUT("shamrockin.dxf", ReadDXFFile);
  ASSERT_TRUE(read_);
  // The extents as the header gives them (49.9 x 49.3 mm), to the tenth of a
  // millimetre, as the drawing itself measures.
  EXPECT_EQ(pattern_.PatternWidth, 499);
  EXPECT_EQ(pattern_.PatternHeight, 493);
}

TEST_F(DrawingSamples, PltShamrock) {
  // Its label has no terminator and swallows the PU0,0 after it.
  SKIP_WITHOUT("shamrockin.plt", ReadPLTFile);
  ExpectTheShamrock();
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
}

}  // namespace
