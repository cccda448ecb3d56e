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

// A design read back notes the files beside it that its threads came from,
// so that an export never replaces them: the worksheet, else the first
// colour list the reader takes; none when the threads come from the cycle.
TEST_F(WritersCompanions, AReadDesignNotesTheFilesItsThreadsCameFrom) {
  const std::filesystem::path folder = folder_.Path() / "design";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "rose.dst").string();
  PatternModel design = DesignForEveryWriter();
  ASSERT_EQ(WriteWithCode(design, 2049, path), kStageIdle);
  auto beside = [&](const char* extension) { return CompanionPathOf(path, extension); };
  PatternModel read;
  ASSERT_TRUE(ReadBack(path, read));
  // The worksheet names threads of no known brand: the colour list gives
  // their colours after it.
  EXPECT_EQ(read.ColourFilesRead, (std::vector<std::string>{beside("txt"), beside("edr")}));
  const std::pair<const char*, std::vector<std::string>> removed[] = {
      {"txt", {beside("edr")}}, {"edr", {beside("rgb")}}, {"rgb", {}}};
  for (const auto& [extension, noted] : removed) {
    SCOPED_TRACE(std::string("without .") + extension);
    std::filesystem::remove(beside(extension));
    ASSERT_TRUE(ReadBack(path, read));
    EXPECT_EQ(read.ColourFilesRead, noted);
  }
}

}  // namespace
