// Writes every shared real sample that one of our readers takes as EXP,
// KSM, PCS, 10O and JEF and reads each file back with our reader of that
// format: the records come back in order, the colours as the format keeps
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "formats/embroidery/embroidery_export.h"
#include "kit/test_files.h"
#include "machine_read_back.h"
#include "model/conversion_state.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "stitch_reader_test_fixture.h"

namespace fs = std::filesystem;

namespace {

using MachineWriterConformance = StitchReaderTest;

TEST_F(MachineWriterConformance, SamplesWrittenInEachFormatReadBack) {
  const fs::path folder = SharedDataFolder() / "embroidery";
  if (SharedDataFolder().empty() || !fs::exists(folder / "shamrockin.dst"))
    GTEST_SKIP() << "shared data folder absent: no real embroidery files to write";
  const std::int16_t saved_palette = Setting().EmbPalID;
  Setting().EmbPalID = 0;

  std::vector<fs::path> samples;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) samples.push_back(entry.path());
  std::sort(samples.begin(), samples.end());

  TempFolder out;
  int written_files = 0;
  int quilts = 0;
  for (const fs::path& sample : samples) {
    if (!LoadDesignFile(sample)) continue;
    const bool quilt = pattern_.IsQuiltPattern;
    PatternModel written = pattern_;
    if (quilt) {
      ASSERT_TRUE(QuiltPathToStitches(written)) << sample.filename();
      ++quilts;
    }
    for (const MachineFormatRow& row : MachineFormats()) {
      SCOPED_TRACE(sample.filename().string() + " as " + std::string(row.Name));
      EmbroideryExportRequest request;
      // Names of their own, so that no file reads another format's companions.
      request.OutputPath = out.File(sample.stem().string() + "_" + sample.extension().string().substr(1) + "_" +
                                    std::string(row.Extension.substr(1)) + std::string(row.Extension));
      if (written.EmbroideryStitchCount() == 0) {
        // Nothing to sew: only PCS has a file for it.
        EXPECT_EQ(ExportEmbroidery(pattern_, row.ExportCode, request),
                  row.Format == MachineFormat::kPcs ? kStageIdle : kStageNothingToSew);
        continue;
      }
      ASSERT_EQ(ExportEmbroidery(pattern_, row.ExportCode, request), kStageIdle);
      const PatternModel read = ReadMachineFile(row.Format, request.OutputPath);
      EXPECT_TRUE(SameReadBack(row.Format, written, read));
      EXPECT_TRUE(SameColoursBack(row.Format, written, Conversion().ExportColorOrder, read, request.OutputPath));
      ++written_files;
    }
  }
  Setting().EmbPalID = saved_palette;
  EXPECT_GE(written_files, 5 * 20);
  EXPECT_GE(quilts, 1);
  std::cout << written_files << " files written and read back (" << quilts << " quilt paths among the samples)\n";
}

}  // namespace
