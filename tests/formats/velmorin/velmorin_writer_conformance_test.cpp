// Real Velmorin charts of the shared data, read, written by our writer and
// read again: the same cell forms, back stitches and knots, the DMC numbers
// kept, every colour one index later behind the writer's "Default". And a
// real machine design exported as a chart, read back in its shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "base/ascii_case.h"
#include "commands/export_writers.h"
#include "formats/embroidery/conversion/back_stitch_view.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/velmorin/velmorin_chart_writer.h"
#include "formats/velmorin/velmorin_colour_records.h"
#include "kit/dmc_table_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "velmorin_test_encoder.h"
#include "velmorin_writer_support.h"

namespace {

namespace fs = std::filesystem;

// Searches subfolders too and ignores the case of the extension. An absent folder gives an empty
// list, which the test turns into a skip. Sorting fixes the order, since a directory iterator
// promises none.
std::vector<fs::path> SampleCharts() {
  std::vector<fs::path> files;
  const fs::path folder = SharedDataFolder() / "crossstitch";
  std::error_code ec;
  if (SharedDataFolder().empty() || !fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
    if (entry.is_regular_file() && ToUpperAscii(entry.path().extension().string()) == ".CRX")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The DMC table of the shared data (number, name, red, green, blue), else
// the tests' own.
void InstallDmcTable() {
  std::istringstream rows(ReadWholeFile(SharedDataFolder() / "floss" / "dmc.csv"));
  DmcTableBuilder table;
  int count = 0;
  std::string line;
  std::getline(rows, line);  // the column names
  while (std::getline(rows, line)) {
    std::vector<std::string> f;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
    // Lines are split at bare commas, so a quoted name containing a comma yields more than five
    // cells and is passed over, as is a blank line.
    if (f.size() != 5) continue;
    table.Add(f[0], f[1], MakeColor(static_cast<std::uint8_t>(std::stoi(f[2])), static_cast<std::uint8_t>(std::stoi(f[3])),
                                    static_cast<std::uint8_t>(std::stoi(f[4]))));
    ++count;
  }
  if (count == 0) return InstallWriterDmcTable();
  table.Install();
}

TEST(VelmorinWriterConformance, RealChartsSurviveAWriteAndARead) {
  const std::vector<fs::path> files = SampleCharts();
  if (files.empty()) GTEST_SKIP() << "no .crx files under " << (SharedDataFolder() / "crossstitch").string();
  InstallDmcTable();
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    PatternModel first;
    ASSERT_TRUE(ReadVelmorinChartBytes(ReadWholeFile(path), first));
    // The written chart gains a default colour in front, so 254 colours become 255, the largest
    // index a byte holds.
    if (first.ColorCount > 254) continue;  // more than the writer numbers
    const VelmorinColourTable table = BuildVelmorinColourTable(first);
    PatternModel second;
    ASSERT_TRUE(ReadVelmorinChartBytes(EncodeVelmorinChart(first), second));
    ASSERT_EQ(second.ColorCount, first.ColorCount + 1);
    for (int i = 1; i <= first.ColorCount; ++i) {
      const PaletteEntry& before = first.Palette[static_cast<std::size_t>(i)];
      const PaletteEntry& after = second.Palette[static_cast<std::size_t>(i + 1)];
      // Only DMC and DLE threads that the colour map leaves at their own index must keep their
      // number; the others are not compared.
      if (table.ColorMap[static_cast<std::size_t>(i)] == i && (before.BrandCode[0] == "DMC" || before.BrandCode[0] == "DLE"))
        EXPECT_EQ(after.FlossNumber[0], before.FlossNumber[0]) << i;
    }
    // Translates an index of the first model into the number expected after the round trip. Empty
    // quarters go through it too, so the comparison depends on index 0 mapping to 0.
    const auto number = [&](std::uint8_t index) { return table.Numbers[index]; };
    // The written chart is made of whole blocks and can be larger than the original, so only the
    // area common to both is compared.
    for (int y = 1; y <= std::min(first.PatternHeight, second.PatternHeight); ++y) {
      for (int x = 1; x <= std::min(first.PatternWidth, second.PatternWidth); ++x) {
        // The cell is reduced to its main stitch before it is renumbered: two indexes sharing one
        // number could otherwise turn a mixed cell into a full one.
        StitchCell c = MainStitchOf(first.Grid.Get(x, y));
        for (std::uint8_t* q : {&c.TopLeft, &c.TopRight, &c.BottomLeft, &c.BottomRight}) *q = number(*q);
        ASSERT_EQ(second.Grid.Get(x, y), c) << x << "," << y;
      }
    }
    // Fewer back stitches may come back, but those that do must match in order from the first, so
    // losses are accepted only at the end of the list.
    const int kept = std::min(first.BackStitchCount(), second.BackStitchCount());
    EXPECT_LE(second.BackStitchCount(), first.BackStitchCount());
    for (int i = 1; i <= kept; ++i) {
      BackStitch b = first.BackStitches[i];
      b.ColorIndex = number(b.ColorIndex);
      EXPECT_EQ(second.BackStitches[i], b) << i;
    }
    // Knots are compared only when no back stitch was lost.
    if (second.BackStitchCount() == first.BackStitchCount()) {
      ASSERT_LE(second.KnotCount(), first.KnotCount());
      for (int i = 1; i <= second.KnotCount(); ++i) {
        PointStitch k = first.FrenchKnots[i];
        k.ColorIndex = number(k.ColorIndex);
        EXPECT_EQ(second.FrenchKnots[i], k) << i;
      }
    }
  }
  // Leaves an empty DMC table behind, so that the threads installed here do not reach other tests.
  DmcTableBuilder().Install();
}

// The corner nearest to a point in half cells: itself on a grid line, else
// of the two lines beside it the even one (grid lines counted from 1).
int NearestCorner(int half_cells) {
  if (half_cells % 2 == 0) return half_cells;
  const int left_line = (half_cells - 1) / 2 + 1;
  return 2 * ((left_line % 2 == 0 ? left_line : left_line + 1) - 1);
}

// Starts inside out, with the minimums above the maximums, so the first point added sets all four
// bounds.
struct HalfCellExtent {
  int MinX = 1 << 30, MinY = 1 << 30, MaxX = -(1 << 30), MaxY = -(1 << 30);
  void Add(int x, int y) {
    MinX = std::min(MinX, x);
    MaxX = std::max(MaxX, x);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y);
  }
};

HalfCellExtent ExtentOf(const OneBasedList<BackStitch>& lines) {
  HalfCellExtent e;
  for (const BackStitch& b : lines) {
    e.Add(b.X1, b.Y1);
    e.Add(b.X2, b.Y2);
  }
  return e;
}

TEST(VelmorinWriterConformance, AMachineDesignKeepsItsShape) {
  const fs::path sample = SharedDataFolder() / "embroidery" / "shamrockin.dst";
  if (SharedDataFolder().empty() || !fs::exists(sample)) {
    GTEST_SKIP() << "shared data folder absent: no shamrockin.dst to export";
  }
  InstallDmcTable();
  PatternModel design;
  ResetPattern(design);
  // ReadDSTFile receives only the model, so the path has to be in the shared state before the
  // call.
  MainState().CurrentPatternPath = sample.string();
  ASSERT_TRUE(ReadDSTFile(design));
  MainState().CurrentPatternPath.clear();

  // The back stitches the other chart formats keep: one per sewn stitch.
  OneBasedList<BackStitch> converted;
  {
    // The conversion runs on a copy, which keeps the machine design intact for the export below.
    PatternModel view = design;
    SavedDesignSize saved;
    StitchesToBackStitches(view, kMakeBackStitches | kStopAboveBackStitchLimit, saved);
    converted = view.BackStitches;
  }
  ASSERT_GT(converted.Count(), 1000);
  // On their nearest corners, less those that become a point.
  std::vector<BackStitch> expected;
  // Works on a copy of each stitch, since the unrounded list is needed again for the extents. A
  // level stitch from x 1 to x 3 collapses to 2 and is dropped.
  for (BackStitch b : converted) {
    b.X1 = static_cast<std::int16_t>(NearestCorner(b.X1));
    b.X2 = static_cast<std::int16_t>(NearestCorner(b.X2));
    b.Y1 = static_cast<std::int16_t>(NearestCorner(b.Y1));
    b.Y2 = static_cast<std::int16_t>(NearestCorner(b.Y2));
    b.ColorIndex = static_cast<std::uint8_t>(b.ColorIndex + 1);  // behind "Default"
    if (b.X1 != b.X2 || b.Y1 != b.Y2) expected.push_back(b);
  }

  TempFolder out;
  const std::string path = out.File("shamrockin.crx");
  ExportRun() = ExportRunState{};
  // The chart is written through the export writer found under 1025, not by calling the encoder
  // directly as the test above does.
  const ExportWriterRow* row = FindExportWriter(1025);
  ASSERT_NE(row, nullptr);
  PatternModel written = design;
  ASSERT_EQ(CallExportWriter(*row, written, MakeExportRequest(1025, path, ConversionOptions{})), kStageIdle);
  PatternModel read;
  ASSERT_TRUE(ReadVelmorinChartBytes(ReadWholeFile(path), read));
  std::cout << "shamrockin.dst as a Velmorin chart: " << read.BackStitchCount() << " of " << converted.Count()
            << " back stitches kept\n";

  // Equal counts come first, because the loop below indexes the expected list up to the read
  // count.
  ASSERT_EQ(read.BackStitchCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(read.KnotCount(), 0);
  for (int i = 1; i <= read.BackStitchCount(); ++i)
    ASSERT_EQ(read.BackStitches[i], expected[static_cast<std::size_t>(i - 1)]) << i;
  // The shape spans what it spanned, each edge within half a cell.
  const HalfCellExtent before = ExtentOf(converted);
  const HalfCellExtent after = ExtentOf(read.BackStitches);
  // NearestCorner moves a coordinate by one half cell at most, which is where the tolerance of 1
  // comes from.
  EXPECT_LE(std::abs(after.MinX - before.MinX), 1);
  EXPECT_LE(std::abs(after.MaxX - before.MaxX), 1);
  EXPECT_LE(std::abs(after.MinY - before.MinY), 1);
  EXPECT_LE(std::abs(after.MaxY - before.MaxY), 1);
  DmcTableBuilder().Install();
}

}  // namespace
