// Real Velmorin charts of the shared data, read, written by our writer and
// read again: the same cell forms, back stitches and knots, the DMC numbers
// kept, every colour one index later behind the writer's "Default".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "base/ascii_case.h"
#include "formats/velmorin/velmorin_chart_writer.h"
#include "formats/velmorin/velmorin_colour_records.h"
#include "kit/dmc_table_builder.h"
#include "kit/test_files.h"
#include "velmorin_test_encoder.h"
#include "velmorin_writer_support.h"

namespace {

namespace fs = std::filesystem;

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
    if (first.ColorCount > 254) continue;  // more than the writer numbers
    const VelmorinColourTable table = BuildVelmorinColourTable(first);
    PatternModel second;
    ASSERT_TRUE(ReadVelmorinChartBytes(EncodeVelmorinChart(first), second));
    ASSERT_EQ(second.ColorCount, first.ColorCount + 1);
    for (int i = 1; i <= first.ColorCount; ++i) {
      const PaletteEntry& before = first.Palette[static_cast<std::size_t>(i)];
      const PaletteEntry& after = second.Palette[static_cast<std::size_t>(i + 1)];
      if (table.ColorMap[static_cast<std::size_t>(i)] == i && (before.BrandCode[0] == "DMC" || before.BrandCode[0] == "DLE"))
        EXPECT_EQ(after.FlossNumber[0], before.FlossNumber[0]) << i;
    }
    const auto number = [&](std::uint8_t index) { return table.Numbers[index]; };
    for (int y = 1; y <= std::min(first.PatternHeight, second.PatternHeight); ++y) {
      for (int x = 1; x <= std::min(first.PatternWidth, second.PatternWidth); ++x) {
        StitchCell c = MainStitchOf(first.Grid.Get(x, y));
        for (std::uint8_t* q : {&c.TopLeft, &c.TopRight, &c.BottomLeft, &c.BottomRight}) *q = number(*q);
        ASSERT_EQ(second.Grid.Get(x, y), c) << x << "," << y;
      }
    }
    const int kept = std::min(first.BackStitchCount(), second.BackStitchCount());
    EXPECT_LE(second.BackStitchCount(), first.BackStitchCount());
    for (int i = 1; i <= kept; ++i) {
      BackStitch b = first.BackStitches[i];
      b.ColorIndex = number(b.ColorIndex);
      EXPECT_EQ(second.BackStitches[i], b) << i;
    }
    if (second.BackStitchCount() == first.BackStitchCount()) {
      ASSERT_LE(second.KnotCount(), first.KnotCount());
      for (int i = 1; i <= second.KnotCount(); ++i) {
        PointStitch k = first.FrenchKnots[i];
        k.ColorIndex = number(k.ColorIndex);
        EXPECT_EQ(second.FrenchKnots[i], k) << i;
      }
    }
  }
  DmcTableBuilder().Install();
}

}  // namespace
