// Every writer of the export table given a pattern with nothing to sew: an
// empty chart (a chart whose stitches are all of kinds we do not read comes
// to the export as one), a design without a stitch, a design of jumps only
// and a quilting path without a point (as our own format keeps them), each
// with the identity of a format of its kind. A writer either writes a file
// our own reader reads back or reports the failure and leaves nothing in
// the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/export_writers.h"
#include "export_writer_fixture.h"
#include "formats/format_families.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/format_catalog.h"

namespace {

PatternModel EmptyChart() {
  return ModelBuilder()
      .Chart(8, 6)
      .Identity(family::kPCStitch, 1, 7.0f, 7, "7.00.22")
      .Fabric(kExportTestFabric)
      .AddColor(1, "DMC", "310", kExportTestBlack, "Black")
      .AddColor(2, "DMC", "321", kExportTestRed, "Red")
      .Build();
}

// A chart of stitches we do not read: its palette says its threads make
// crosses, its grid holds none.
PatternModel ChartOfUnreadStitches() {
  PatternModel chart = EmptyChart();
  for (int c = 1; c <= chart.ColorCount; ++c) chart.Palette[static_cast<std::size_t>(c)].UsageFlags = kUsedByCells;
  return chart;
}

ModelBuilder DesignOfTwoThreads() {
  ModelBuilder b;
  b.Embroidery(400, 300).Identity(family::kEmbroidery, 1, 1.0f, 0, "");
  b.AddColor(1, "CUS", "1", 0x1030C0).AddColor(2, "CUS", "2", 0x20A040);
  return b;
}

PatternModel EmptyDesign() { return DesignOfTwoThreads().Build(); }

PatternModel JumpsOnly() { return DesignOfTwoThreads().Stitch(100, 100, 1, 1).Stitch(500, 400, 2, 1).Build(); }

PatternModel EmptyQuilt() { return ModelBuilder().Quilt(400, 300).Identity(family::kQuilting, 1, 1.0f, 0, "").Build(); }

struct EmptyPattern {
  const char* Name;
  PatternModel (*Make)();
};

const EmptyPattern kEmptyPatterns[] = {
    {"chart", EmptyChart},
    {"chart of unread stitches", ChartOfUnreadStitches},
    {"design", EmptyDesign},
    {"design of jumps only", JumpsOnly},
    {"quilt", EmptyQuilt},
};

using WritersEmptyDesign = ExportWriterTest;

TEST_F(WritersEmptyDesign, NoWriterReportsAFileOurReaderRefuses) {
  int codes = 0;
  for (const ExportWriterRow& row : BuiltInExportWriters()) {
    const int code = row.ExportCode;
    if (kExportCodesWithoutReader.count(code) == 1 || FindExportWriter(code) == nullptr) continue;
    ++codes;
    for (const EmptyPattern& empty : kEmptyPatterns) {
      SCOPED_TRACE("export code " + std::to_string(code) + ", empty " + empty.Name);
      const std::filesystem::path folder = folder_.Path() / (std::to_string(code) + "-" + empty.Name);
      std::filesystem::create_directories(folder);
      const std::string path = (folder / ("out." + GetExportExtension(code))).string();
      PatternModel pattern = empty.Make();
      const std::int16_t stage = WriteWithCode(pattern, code, path);
      if (stage == kStageIdle) {
        PatternModel read;
        EXPECT_TRUE(ReadBack(path, read)) << "reported as written, but our reader refuses " << path;
      } else {
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "refused at stage " << stage << ", yet wrote a file";
      }
    }
  }
  EXPECT_GT(codes, 20);
}

}  // namespace
