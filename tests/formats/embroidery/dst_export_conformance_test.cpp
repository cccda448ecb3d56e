// Writes every shared real sample that one of our readers takes as DST and
// reads it back with our DST reader: the records come back in order, the
// colours through the companions, quilt paths within 0.1 mm.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "export_read_back.h"
#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/embroidery_export.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "stitch_reader_test_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExportDstCode = 2049;

using DstExportConformance = StitchReaderTest;

TEST_F(DstExportConformance, SamplesWrittenAsDstReadBack) {
  const fs::path folder = SharedDataFolder() / "embroidery";
  if (SharedDataFolder().empty() || !fs::exists(folder / "shamrockin.dst"))
    GTEST_SKIP() << "shared data folder absent: no real embroidery files to write";

  std::vector<fs::path> samples;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) samples.push_back(entry.path());
  std::sort(samples.begin(), samples.end());

  TempFolder out;
  int designs = 0;
  int quilts = 0;
  for (const fs::path& sample : samples) {
    if (!LoadDesignFile(sample)) continue;
    SCOPED_TRACE(sample.filename().string());
    const bool quilt = pattern_.IsQuiltPattern;
    PatternModel written = pattern_;
    if (quilt) {
      ASSERT_TRUE(QuiltPathToStitches(written));
    }
    EmbroideryExportRequest request;
    request.OutputPath = out.File(sample.stem().string() + "_" + sample.extension().string().substr(1) + ".dst");
    if (written.EmbroideryStitchCount() == 0) {
      EXPECT_EQ(ExportEmbroidery(pattern_, kExportDstCode, request), kStageNothingToSew);
      continue;
    }
    ASSERT_EQ(ExportEmbroidery(pattern_, kExportDstCode, request), kStageIdle);
    const PatternModel read = ReadDstFileBack(request.OutputPath);
    EXPECT_TRUE(SameRecords(written, read));
    ASSERT_GE(read.ColorCount, 1);
    // The colour lists hold every thread's colour; the worksheet names the
    // threads (a worksheet of known brands takes the colours from the
    // brands' palette files instead, where there are any).
    PatternModel colours;
    ReadColorCompanions(colours, request.OutputPath);
    for (int c = 1; c <= written.ColorCount; ++c) {
      const auto i = static_cast<std::size_t>(c);
      EXPECT_EQ(colours.Palette[i].Rgb[0], written.Palette[i].Rgb[0]) << "colour " << c;
      // A custom thread comes back numbered by its place.
      if (written.Palette[i].BrandCode[0] != "CUS" && read.Palette[i].BrandCode[0] == written.Palette[i].BrandCode[0])
        EXPECT_EQ(read.Palette[i].FlossNumber[0], written.Palette[i].FlossNumber[0]) << "colour " << c;
      else
        EXPECT_EQ(read.Palette[i].Rgb[0], written.Palette[i].Rgb[0]) << "colour " << c;
    }
    ++(quilt ? quilts : designs);
  }
  // The DST sample itself at least, and the quilting paths.
  EXPECT_GE(designs, 1);
  EXPECT_GE(quilts, 1);
  std::cout << designs << " designs and " << quilts << " quilt paths written and read back\n";
}

}  // namespace
