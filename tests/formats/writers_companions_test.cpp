// Every writer of the export table writes its output and nothing beside it
// but the files its row names, so the existing-file policy and the report,
// which read the row, see every file an export may replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "commands/export_writers.h"
#include "export_writer_fixture.h"
#include "formats/export_file_writer.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/format_catalog.h"

namespace {

// A chart of every kind of work, and a design of two threads.
PatternModel ChartForEveryWriter() {
  return ExportTestChart().Full(2, 2, 1).Full(4, 3, 2).Back(0, 0, 4, 4, 1).Knot(4, 8, 2, 1).Bead(6, 6, 1).Build();
}

PatternModel DesignForEveryWriter() {
  return ExportTestDesign()
      .Stitch(100, 100, 1, 1)
      .Stitch(140, 120, 1)
      .Stitch(180, 100, 1)
      .Stitch(300, 400, 2, 1)
      .Stitch(340, 380, 2)
      .Build();
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The PDF documents are drawn by the print machinery, whose pictures need
// the window's ports; their page pictures go to the work folder, never
// beside the document.
const std::set<int> kCodesDrawnForPrint = {2561, 2562};

using WritersCompanions = ExportWriterTest;

TEST_F(WritersCompanions, EveryFileAWriterWritesIsNamedInItsRow) {
  for (const ExportWriterRow& row : BuiltInExportWriters()) {
    const int code = row.ExportCode;
    if (FindExportWriter(code) == nullptr || kCodesDrawnForPrint.count(code) == 1) continue;
    int written = 0;
    for (const bool design : {false, true}) {
      SCOPED_TRACE("export code " + std::to_string(code) + (design ? ", a design" : ", a chart"));
      const std::filesystem::path folder = folder_.Path() / (std::to_string(code) + (design ? "-design" : "-chart"));
      std::filesystem::create_directories(folder);
      const std::string path = (folder / ("out." + GetExportExtension(code))).string();
      PatternModel pattern = design ? DesignForEveryWriter() : ChartForEveryWriter();
      // Not every writer takes both (a PixelHobby board takes no design).
      if (WriteWithCode(pattern, code, path) != kStageIdle) {
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        continue;
      }
      ++written;
      std::vector<std::string> beside;
      for (std::string_view kind : row.Companions) beside.push_back(CompanionPathOf(path, kind));
      EXPECT_EQ(ExportRun().FilesWrittenBeside, beside);
      beside.push_back(path);
      std::sort(beside.begin(), beside.end());
      EXPECT_EQ(FilesIn(folder), beside);
    }
    EXPECT_GT(written, 0) << "export code " << code << " wrote nothing";
  }
}

}  // namespace
