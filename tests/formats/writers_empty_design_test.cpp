// Every writer of the export table given a pattern with nothing or next to
// nothing to sew: an empty chart (a chart whose stitches are all of kinds we
// do not read comes to the export as one), a design without a stitch, a
// design of jumps only and a quilting path without a point (as our own
// format keeps them), designs and paths of one or two stitches, each with
// the identity of a format of its kind. A writer either writes a file our
// own reader reads back or reports the failure and leaves nothing in the
// folder; a machine writer's refusal is known before the export, a chart's
// too (judged by what its conversion sews), and told as nothing to sew.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/export_writers.h"
#include "export_writer_fixture.h"
#include "formats/embroidery/embroidery_export.h"
#include "formats/format_families.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/format_catalog.h"

namespace {

PatternModel EmptyChart() { return ExportTestChart().Build(); }

// A chart of stitches we do not read: its palette says its threads make
// crosses, its grid holds none.
PatternModel ChartOfUnreadStitches() {
  PatternModel chart = EmptyChart();
  for (int c = 1; c <= chart.ColorCount; ++c) chart.Palette[static_cast<std::size_t>(c)].UsageFlags = kUsedByCells;
  return chart;
}

PatternModel EmptyDesign() { return ExportTestDesign().Build(); }

PatternModel JumpsOnly() { return ExportTestDesign().Stitch(100, 100, 1, 1).Stitch(500, 400, 2, 1).Build(); }

// The smallest designs that sew: the relative-move files spend their first
// record on the start point, which our readers keep no stitch of.
PatternModel OneStitch() { return ExportTestDesign().Stitch(100, 100, 1, 0).Build(); }

PatternModel TwoStitches() { return ExportTestDesign().Stitch(100, 100, 1, 0).Stitch(140, 100, 1, 0).Build(); }

// 0.05 mm apart: one spot in the files' 0.1 mm.
PatternModel TwoStitchesOnOneSpot() { return ExportTestDesign().Stitch(100, 100, 1, 0).Stitch(101, 101, 2, 0).Build(); }

PatternModel OneStitchAfterJumps() {
  return ExportTestDesign().Stitch(100, 100, 1, 1).Stitch(500, 400, 2, 1).Stitch(520, 400, 2, 0).Build();
}

PatternModel OneStitchOnTheLastJump() {
  return ExportTestDesign().Stitch(100, 100, 1, 1).Stitch(500, 400, 2, 1).Stitch(500, 400, 2, 0).Build();
}

ModelBuilder QuiltOfOneColour() {
  ModelBuilder b;
  b.Quilt(400, 300).Identity(family::kQuilting, 1, 1.0f, 0, "");
  b.Model().ColorCount = 1;  // as our quilting readers leave it
  return b;
}

PatternModel EmptyQuilt() { return QuiltOfOneColour().Build(); }

PatternModel QuiltOfOnePoint() { return QuiltOfOneColour().QuiltAt(5000, 4000).Build(); }

PatternModel QuiltOfOnePointAfterAJump() { return QuiltOfOneColour().QuiltAt(1000, 1000, true).QuiltAt(5000, 4000).Build(); }

struct SmallPattern {
  const char* Name;
  PatternModel (*Make)();
};

const SmallPattern kSmallPatterns[] = {
    {"empty chart", EmptyChart},
    {"chart of unread stitches", ChartOfUnreadStitches},
    {"empty design", EmptyDesign},
    {"design of jumps only", JumpsOnly},
    {"empty quilt", EmptyQuilt},
    {"design of one stitch", OneStitch},
    {"design of two stitches", TwoStitches},
    {"design of two stitches on one spot", TwoStitchesOnOneSpot},
    {"design of one stitch after jumps", OneStitchAfterJumps},
    {"design of one stitch on the last jump", OneStitchOnTheLastJump},
    {"quilt of one point", QuiltOfOnePoint},
    {"quilt of one point after a jump", QuiltOfOnePointAfterAJump},
};

using WritersEmptyDesign = ExportWriterTest;

TEST_F(WritersEmptyDesign, NoWriterReportsAFileOurReaderRefuses) {
  int codes = 0;
  for (const ExportWriterRow& row : BuiltInExportWriters()) {
    const int code = row.ExportCode;
    if (kExportCodesWithoutReader.count(code) == 1 || FindExportWriter(code) == nullptr) continue;
    ++codes;
    for (const SmallPattern& small : kSmallPatterns) {
      SCOPED_TRACE("export code " + std::to_string(code) + ", " + small.Name);
      const std::filesystem::path folder = folder_.Path() / (std::to_string(code) + "-" + small.Name);
      std::filesystem::create_directories(folder);
      const std::string path = (folder / ("out." + GetExportExtension(code))).string();
      PatternModel pattern = small.Make();
      // A machine writer's refusal is known to the format choice.
      const bool asked_before = FindEmbroideryWriter(code) != nullptr;
      const bool refused_before = asked_before && CheckEmbroideryExport(pattern, code, ConversionOptions{}) !=
                                                      EmbroideryExportRefusal::kNone;
      const std::int16_t stage = WriteWithCode(pattern, code, path);
      if (asked_before) {
        EXPECT_EQ(refused_before, stage != kStageIdle) << "the format choice and the export disagree";
        if (refused_before) {
          EXPECT_EQ(stage, kStageNothingToSew) << "told as a failed write";
        }
      }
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
